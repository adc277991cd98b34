// The game window's display list: reservations of sprites, lines, text and
// float layers, the series cache, the backgrounds and their maps, and the
// drawing of the list once a frame.
#include <algorithm>
#include <climits>
#include <cstring>

#include "components/SysUtils.h"
#include "platform/files/DataFile.h"
#include "platform/graphics/GdiTextDC.h"
#include "tovan/TGW.h"

namespace {

const char* const kOverflow = "4095個以上のオブジェクトを表示しようとしています\r\n\r\n          <停止します>";
const char* const kOverflowFloat =
    "4095個以上のオブジェクトを表示しようとしています\r\n発生個所：lineZ命令\r\n          <停止します>";
const char* const kStopLine = "          <停止します>";
const std::string kMemFree = "_memfree";

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// Appends an entry to the chain of one priority for a Put method to fill, or returns null when the
// list is full. Entries 0 to 255 are the heads of the chains, and FTails holds the last entry of
// each. After a drawn frame, two reservations at priority 5 get the numbers 257 and 258, giving
// the chain 5, 257, 258.
TSpriteRESERVED* TGW::Reserve(int priority, const char* overflowMessage) {
    // The caller keeps to 0..255; anything else goes to the nearest end
    // rather than outside the list.
    priority = std::clamp(priority, 0, 255);
    if (FEntryCount + 1 > kLastEntry) {
        // One box a frame: the first reservation too many stops the window.
        if (!FOverflowShown) {
            FOverflowShown = true;
            Fail(overflowMessage);
        }
        FStop = true;
        return nullptr;
    }
    const int number = ++FEntryCount;
    TSpriteRESERVED& entry = FEntries[static_cast<std::size_t>(number)];
    // On an empty chain the tail is the head entry itself, so this one store links the first entry
    // as well as later ones.
    FEntries[static_cast<std::size_t>(FTails[static_cast<std::size_t>(priority)])].Next = number;
    FTails[static_cast<std::size_t>(priority)] = number;
    // 0 ends a chain, as entry 0 is a head and never linked to. Drawing leaves old links in place,
    // so it must be written here.
    entry.Next = 0;
    return &entry;
}

bool TGW::SeriesFileExists(const std::string& name) const { return FileExists(name + "001.bmp"); }

// Returns a cached series, loading it on a miss, or null after a release request or a failure. The
// pointer is borrowed: the cache owns the set, and a set that leaves the cache lives on in
// FReleased until the frame is drawn.
const TSpriteSet* TGW::LookupSeries(const std::string& rawName, bool trans) {
    const std::string name = LowerCase(rawName);
    for (std::size_t i = 0; i < FSeriesNames.size(); ++i)
        if (FSeriesNames[i] == name) return FSeriesSets[i].get();

    // The suffix is 8 characters long, so 9 leaves at least one for the series: "enemy_memfree"
    // releases "enemy".
    if (name.size() >= 9 && EndsWith(name, kMemFree)) {
        // A release request. Entries of this frame may still point at the
        // series: it leaves the cache now and is freed after drawing.
        const std::string series = name.substr(0, name.size() - kMemFree.size());
        for (std::size_t i = 0; i < FSeriesNames.size(); ++i)
            if (FSeriesNames[i] == series) {
                // Moving the pointer keeps the set at its address, so entries already reserved can
                // still draw from it.
                FReleased.push_back(std::move(FSeriesSets[i]));
                FSeriesSets.erase(FSeriesSets.begin() + static_cast<std::ptrdiff_t>(i));
                FSeriesNames.erase(FSeriesNames.begin() + static_cast<std::ptrdiff_t>(i));
                return nullptr;
            }
        Fail("キャッシュされていないデータを開放しようとしました。\r\n          <停止します>\r\n" + name);
        return nullptr;
    }

    if (!FScreenMade) MakeScreen();
    // The cache knows the name in lower case; the file is opened by the name
    // as given, since folders above the program's may differ in case.
    if (!SeriesFileExists(rawName)) {
        if (trans)
            Fail("ファイルを見つけることが出来ません\r\n" + name + "001.bmp");
        else
            Fail("ファイルを見つけることが出来ません\r\n" + name + "001.bmp\r\n" + kStopLine);
        return nullptr;
    }
    std::unique_ptr<TSpriteSet> set = FSPRT->LoadSpriteSeries(rawName, FPaletteTable, FDizLevel);
    // A cache hit does not change the order, so a series used in every frame can still be the one
    // to go.
    if (FSeriesSets.size() >= static_cast<std::size_t>(kMaxSeries)) {
        // The cache is full: the series loaded first makes room; it is
        // loaded again when it is asked for again.
        FReleased.push_back(std::move(FSeriesSets.front()));
        FSeriesSets.erase(FSeriesSets.begin());
        FSeriesNames.erase(FSeriesNames.begin());
    }
    FSeriesSets.push_back(std::move(set));
    FSeriesNames.push_back(name);
    return FSeriesSets.back().get();
}

bool TGW::CheckNumber(const TSpriteSet& set, int number, const std::string& name, bool trans) {
    if (number < 1) {
        Fail((trans ? "キャラ番号が０以下です \r\n" : "キャラ番号がマイナス値です \r\n") + name + "\r\n" +
             std::to_string(number));
        return false;
    }
    if (number > set.Count) {
        Fail("キャラ番号が大きすぎます \r\n" + name + "\r\n" + std::to_string(number));
        return false;
    }
    return true;
}

void TGW::PutSprite(const std::string& name, int number, int x, int y, int priority) {
    const TSpriteSet* set = LookupSeries(name, false);
    // Both checks come before Reserve, so a bad name or number, or a release request, takes no
    // entry.
    if (!set || !CheckNumber(*set, number, LowerCase(name), false)) return;
    TSpriteRESERVED* e = Reserve(priority, kOverflow);
    if (!e) return;
    e->Kind = 1;
    e->X = x;
    e->Y = y;
    e->Set = set;
    e->Number = number;
}

void TGW::PutTransSprite(const std::string& name, int number, int x, int y, int blend, int priority) {
    // A blend of -1 gives mode 1, 50 gives 2 and 100 gives 0: the subtracting, averaging and
    // adding parts of the mix table. DrawTransSprite works the mode out again from V5, so the
    // blend stored in the entry decides how it is drawn.
    FMixMode = blend < 0 ? 1 : blend >= 100 ? 0 : 2;
    const TSpriteSet* set = LookupSeries(name, true);
    if (!set || !CheckNumber(*set, number, LowerCase(name), true)) return;
    TSpriteRESERVED* e = Reserve(priority, kOverflow);
    if (!e) return;
    e->Kind = 4;
    e->X = x;
    e->Y = y;
    e->Set = set;
    e->V5 = blend;
    e->Number = number;
}

void TGW::PutLine(int x1, int y1, int x2, int y2, int width, int red, int green, int blue, int priority) {
    TSpriteRESERVED* e = Reserve(priority, kOverflow);
    if (!e) return;
    // The V fields change meaning with Kind. Here V4 and V5 are the end point, V6 the width and V7
    // to V9 the colour, while PutText keeps angle and height in V4 and V5 and the colour in V6 to
    // V8. DrawLine and DrawText must match.
    e->Kind = 2;
    e->X = x1;
    e->Y = y1;
    e->V4 = x2;
    e->V5 = y2;
    e->V6 = width;
    e->V7 = red;
    e->V8 = green;
    e->V9 = blue;
}

void TGW::PutText(int x, int y, int height, int red, int green, int blue, int angle, int priority,
                  const std::string& text) {
    TSpriteRESERVED* e = Reserve(priority, kOverflow);
    if (!e) return;
    e->Kind = 5;
    e->X = x;
    e->Y = y;
    e->Text = text;
    e->V4 = angle;
    e->V5 = height;
    e->V6 = red;
    e->V7 = green;
    e->V8 = blue;
}

// A new name frees the old sheet first, and an empty name does nothing more. The call that loads a
// sheet leaves the scroll alone; later calls with the same name set it.
void TGW::SetBG(const std::string& rawName, int x, int y) {
    const std::string name = LowerCase(rawName);
    if (FBGLoaded && FBGName != name) {
        FBG->FreeTileSheet();
        FBGName.clear();
        FBGLoaded = false;
    }
    if (name.empty()) return;
    if (FBGLoaded) {
        FBGScrollX = x;
        FBGScrollY = y;
        return;
    }
    if (!FileExists(rawName + ".bmp")) {
        Fail("BGファイルを見つけることが出来ませんでした\r\n" + name + "\r\n" + kStopLine);
        return;
    }
    if (!FScreenMade) MakeScreen();
    FBGName = name;
    FBG->LoadTileSheet(rawName + ".bmp", FPaletteTable, FDizLevel);
    FBGLoaded = true;
}

void TGW::SetFloatBG(const std::string& rawName, int layer, int x, int y, int priority) {
    if (layer < 0 || layer > 3) {
        Fail("フロートBGは4枚まで使用可能です。\r\n0から3の値で指定してください。\r\n" + rawName + "\r\n" + kStopLine);
        return;
    }
    TFloatBG& f = FFloat[static_cast<std::size_t>(layer)];
    const std::string name = LowerCase(rawName);
    if (!f.Name.empty() && f.Name != name) {
        // Unlike a cached series, this set can go at once: a float entry holds the layer number,
        // not a pointer, and DrawFloatLayer skips a layer without a set.
        f.Set.reset();
        f.Name.clear();
    }
    if (name.empty()) return;
    if (f.Name == name) {
        f.ScrollX = x;
        f.ScrollY = y;
        f.Priority = priority;
        // The call that loads the sheet reserves nothing. Drawing reads the scroll from the layer,
        // so two reservations of it in one frame both use the last position given.
        TSpriteRESERVED* e = Reserve(priority, kOverflowFloat);
        if (!e) return;
        e->Kind = 3;
        e->X = x;
        e->Y = y;
        e->V4 = layer;
        return;
    }
    if (!FileExists(rawName + ".bmp")) {
        Fail("BGファイルを見つけることが出来ませんでした\r\n" + name + "\r\n" + kStopLine);
        return;
    }
    if (!FScreenMade) MakeScreen();
    f.Name = name;
    f.Set = FSPRT->LoadSpriteSheet(rawName, FPaletteTable, FDizLevel);
}

void TGW::LoadBGMap(int index, const std::string& fileName) {
    if (index < -1 || index > 3) {
        Fail("読み込みBG Noは -１から3までの値で指定してください。\r\n" + fileName + "\r\n" + kStopLine);
        return;
    }
    std::vector<std::uint8_t> bytes;
    if (!FileExists(fileName) || !platform::ReadDataFile(fileName, bytes)) {
        Fail("読み込みBGファイルが見つかりません。\r\n" + fileName + "\r\n" + kStopLine);
        return;
    }
    TBGMap& map = index < 0 ? *FMainMap : *FFloat[static_cast<std::size_t>(index)].Map;
    FillBGMap(map, bytes);
}

// --- Drawing ------------------------------------------------------------------

void TGW::DrawLine(const TSpriteRESERVED& e) {
    // Width and colour packed into one number tell whether the last pen still fits: width 1 in
    // pure red gives 33488896.
    const std::uint32_t key = static_cast<std::uint32_t>(e.V9) + static_cast<std::uint32_t>(e.V8) * 256u +
                              static_cast<std::uint32_t>(e.V7) * 65536u +
                              static_cast<std::uint32_t>(e.V6) * 16777216u;
    if (key != FPenKey || !FPen) {
        if (FPen) DeleteObject(FPen);
        FPen = CreatePen(PS_SOLID, e.V6, RGB(e.V7 & 0xFF, e.V8 & 0xFF, e.V9 & 0xFF));
        FPenKey = key;
    }
    HPEN old = SelectObject(FScreenDC, FPen);
    MoveToEx(FScreenDC, e.X, e.Y, nullptr);
    LineTo(FScreenDC, e.V4, e.V5);
    // Putting the old pen back leaves FPen free to be deleted when a later line needs another.
    SelectObject(FScreenDC, old);
}

void TGW::DrawText(const TSpriteRESERVED& e) {
    // The escapement is in tenths of a degree: an angle of 450 becomes 90, then 900.
    const HFONT font = Font(e.V5, FW_NORMAL, 1, (e.V4 % 360) * 10);
    SelectObject(FScreenDC, font);
    SetTextColor(FScreenDC, RGB(e.V6 & 0xFF, e.V7 & 0xFF, e.V8 & 0xFF));
    SetBkMode(FScreenDC, TRANSPARENT);
    if (!TextOutA(FScreenDC, e.X, e.Y, e.Text.data(), static_cast<int>(e.Text.size()))) Fail("font err ", false);
}

void TGW::DrawFloatLayer(int layer) {
    TFloatBG& f = FFloat[static_cast<std::size_t>(layer)];
    if (!f.Set) return;
    // A map is 256 cells of 32 pixels each way, so positions wrap at 8192: a scroll of -1 becomes
    // 8191.
    f.ScrollX &= 8191;
    f.ScrollY &= 8191;
    const int firstColumn = f.ScrollX / 32, firstRow = f.ScrollY / 32;
    // Two extra cells cover the partly visible ones at both edges: a height of 480 gives 15 + 2 =
    // 17 rows.
    const int rows = FScrnHeight / 32 + 2, columns = FScrnWidth / 32 + 2;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) {
            // Map cells count from 0 and sprites from 1, hence the + 1 below. A cell of -1 becomes
            // sprite 0, which DrawSprite rejects, and that ends the layer.
            const long long cell = (*f.Map)[BGMapCell((firstColumn + j) & 255, (firstRow + i) & 255)];
            const int number = static_cast<int>(std::clamp<long long>(cell + 1, INT_MIN, INT_MAX));
            // One bad cell is one box, not one for every cell on the screen.
            if (!DrawSprite(*f.Set, number, j * 32 - f.ScrollX % 32 + 15, i * 32 - f.ScrollY % 32 + 15)) return;
        }
}

void TGW::DrawDisplayList() {
    // Priority 0 is drawn first, so higher ones cover it; within one priority the order of
    // reservation holds.
    for (int p = 0; p < 256; ++p) {
        std::int32_t number = FEntries[static_cast<std::size_t>(p)].Next;
        FEntries[static_cast<std::size_t>(p)].Next = 0;
        while (number) {
            TSpriteRESERVED& e = FEntries[static_cast<std::size_t>(number)];
            // Without a screen the entries are still walked and cleared, so the next frame starts
            // with an empty list.
            if (FScreen) switch (e.Kind) {
                case 1: DrawSprite(*e.Set, e.Number, e.X, e.Y); break;
                case 2: DrawLine(e); break;
                case 3: DrawFloatLayer(e.V4); break;
                case 4: DrawTransSprite(*e.Set, e.Number, e.X, e.Y, e.V5); break;
                case 5: DrawText(e); break;
                default: break;
                }
            e.Kind = 0;
            e.Set = nullptr;
            number = e.Next;
        }
        FTails[static_cast<std::size_t>(p)] = p;
    }
    FEntryCount = 256;
    FOverflowShown = false;
    // This must follow the loop: by now no drawn entry points at a set in FReleased.
    ReleaseDeferred();
}

void TGW::ReleaseDeferred() { FReleased.clear(); }

HFONT TGW::Font(int height, int weight, int face, int escapement) {
    // The angle is part of the key, so a text turned through 360 one-degree steps asks for 360
    // fonts and passes the limit of 256.
    const auto key = std::make_tuple(height, weight, face, escapement);
    const auto found = FFonts.find(key);
    if (found != FFonts.end()) return found->second;
    if (FFonts.size() >= 256) {
        // Texts of many sizes and angles: start the cache again.
        if (FScreenDC) SelectObject(FScreenDC, static_cast<HFONT>(nullptr));
        for (auto& f : FFonts) DeleteObject(f.second);
        FFonts.clear();
    }
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWidth = 0;
    lf.lfEscapement = escapement;
    lf.lfWeight = weight;
    lf.lfCharSet = 1;
    const char* name = face == 1 ? "ＭＳ Ｐ明朝" : "ＭＳ Ｐゴシック";
    std::strncpy(lf.lfFaceName, name, sizeof(lf.lfFaceName) - 1);
    const HFONT font = CreateFontIndirectA(&lf);
    FFonts.emplace(key, font);
    return font;
}
