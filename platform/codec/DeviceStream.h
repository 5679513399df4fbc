#pragma once
// A Qt device (a file, a resource, a buffer) seen as a byte stream.

#include "platform/codec/ByteStream.h"

#include <QIODevice>

class DeviceStream : public ByteStream {
public:
    explicit DeviceStream(QIODevice& device) : m_device(device) {}
    std::int64_t Position() override { return m_device.pos(); }
    std::int64_t Length() override { return m_device.size(); }
    bool Seek(std::int64_t position) override { return m_device.seek(position); }
    std::int64_t Read(void* data, std::int64_t count) override {
        return m_device.read(static_cast<char*>(data), count);
    }
    bool Write(const void* data, std::int64_t count) override {
        return m_device.write(static_cast<const char*>(data), count) == count;
    }

private:
    QIODevice& m_device;
};
