// A program start once the user has the sample data: the install step's two registry reads,
// against reading the bytes of the same two settings files.
#include "lib/system/RegistryHelpers.h"
#include "lib/system/SampleData.h"
#include "platform/win/RegistryStore.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Temporary settings folders with the user up to date; never the real home.
class UpToDateUser {
public:
    UpToDateUser() {
        const std::filesystem::path root = m_dir.path().toStdString();
        setenv("HOME", (root / "home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        setenv("QUILLON_MACHINE_STORE", (root / "registry.ini").c_str(), 1);
        RegistryStore machine(root / "registry.ini", RegistryStore::Access::ReadWrite);
        machine.Set("Software\\Quillon\\Brackwell", "corvane_data_sig", DWORD{1});
        machine.Set("Software\\Quillon\\Brackwell", "corvane_image_data_folder", StoreRelativePath{"samples/"});
        RegWriteDword(HKEY_CURRENT_USER, L"Software\\Quillon\\Brackwell", L"corvane_data_sig", 1);
    }

    std::filesystem::path MachineStore() const { return RegistryStore::MachineStoreFile(); }
    std::filesystem::path UserStore() const { return RegistryStore::UserStoreFile(); }

private:
    QTemporaryDir m_dir;
};

std::size_t ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes.size();
}

void BM_ReadBothStoreFiles(benchmark::State& state) {
    UpToDateUser user;
    for (auto _ : state) benchmark::DoNotOptimize(ReadBytes(user.MachineStore()) + ReadBytes(user.UserStore()));
}

void BM_InstallSampleDataUpToDate(benchmark::State& state) {
    UpToDateUser user;
    if (InstallSampleData() != 0) state.SkipWithError("the install step failed");
    for (auto _ : state) benchmark::DoNotOptimize(InstallSampleData());
}

}  // namespace

BENCHMARK(BM_ReadBothStoreFiles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InstallSampleDataUpToDate)->Unit(benchmark::kMicrosecond);
