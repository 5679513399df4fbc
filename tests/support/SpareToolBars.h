#pragma once
// The program's toolbars 131 (42-pixel buttons) and 134 (54-pixel buttons), which no screen
// chooses, exist like the others: the buttons of toolbar 132 and a strip drawn at their size.

#include "platform/mfc/ResourceLoader.h"

#include <QImage>
#include <QTest>

#include <algorithm>
#include <optional>
#include <utility>

inline void VerifySpareToolBars() {
    const std::optional<ToolBarTemplate> chosen = ResourceLoader::LoadToolBar(132);
    QVERIFY(chosen);
    for (const auto& [id, size] : {std::pair{131u, 42}, std::pair{134u, 54}}) {
        const std::optional<ToolBarTemplate> spare = ResourceLoader::LoadToolBar(id);
        QVERIFY(spare);
        QCOMPARE(spare->buttonSize, size);
        QCOMPARE(spare->buttons, chosen->buttons);
        const QImage strip(ResourceLoader::ToolBarStripPath(id));
        const auto pictures = std::count_if(spare->buttons.begin(), spare->buttons.end(), [](UINT b) { return b != 0; });
        QCOMPARE(strip.size(), QSize(size * static_cast<int>(pictures), size));
    }
}
