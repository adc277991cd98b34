/*
 * Describes the version dialog as compile-time data and hands out a pointer to it by id. The
 * template's span refers to the item array, so the pointer leads to static storage that callers
 * share and must not free.
 */
#include "DialogResource.h"

#include "ResourceIds.h"
#include "platform/Win32.h"

namespace resources {
namespace {

using K = DialogItem::Kind;

// Both rules run from x 7 to 203 (7 + 196), which leaves the same 7 units free on either side of
// the 210-unit dialog.
constexpr DialogItem kVersionItems[] = {
    {K::Icon, -1, 11, 10, 20, 20, "IDI_ICON2", false},
    {K::Text, -1, 40, 10, 160, 8, "Ombrel  ―もうひとつの物語―  Version 1.00", false},
    {K::Text, -1, 40, 22, 160, 8, "Sv System  Version 2.00 (Linux)", false},
    {K::EtchedRule, -1, 7, 36, 196, 1, nullptr, false},
    {K::Text, -1, 12, 44, 186, 8, "このソフトウェアはフリーソフトウェアです。", false},
    {K::Text, -1, 12, 56, 186, 8, "設定はプログラムのフォルダの Setting.ini に保存されます。", false},
    {K::EtchedRule, -1, 7, 70, 196, 1, nullptr, false},
    {K::Button, IDOK, 79, 78, 50, 14, "OK", true},
};

constexpr DialogTemplate kVersion{IDD_VERSION, "バージョン情報", "ＭＳ Ｐゴシック", 9, 210, 98, kVersionItems};

}  // namespace

const DialogTemplate* FindDialog(int dialogId) { return dialogId == IDD_VERSION ? &kVersion : nullptr; }

}  // namespace resources
