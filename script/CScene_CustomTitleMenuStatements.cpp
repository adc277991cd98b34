// The statements of the title menu's areas and their operand readers. The
// drawing state (last position, end point, colour, size, clear colour) is
// shared by every statement of every area, frame and menu, so an operand
// left out takes what an earlier statement left there.
#include <cstdlib>
#include <string>

#include "CScene_CustomTitleMenu.h"
#include "CTitleMenuReader.h"
#include "GameFlagAccess.h"
#include "TitleMenuState.h"
#include "app/CMyApp.h"
#include "app/CSceneSelectMap.h"
#include "app/GamePaths.h"
#include "app/GetMyApp.h"
#include "platform/sound/Sound.h"

namespace {

constexpr int kEdge = 0x7FFFFFFF;  // the picture's right or bottom edge

int Clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

// Signed 32-bit arithmetic that wraps instead of overflowing.
int WrapSub(int a, int b) { return static_cast<int>(static_cast<unsigned>(a) - static_cast<unsigned>(b)); }

int ReadX(CTitleMenuReader& reader) {
    TitleMenuDrawState& s = GetTitleMenuDrawState();
    return s.lastX = reader.ReadRelativeInt(s.lastX);
}

int ReadY(CTitleMenuReader& reader) {
    TitleMenuDrawState& s = GetTitleMenuDrawState();
    return s.lastY = reader.ReadRelativeInt(s.lastY);
}

// An end coordinate: 0 or less is relative to the start, so -20 ends 20
// pixels right of (or below) it and 0 on it.
int ReadEnd(CTitleMenuReader& reader, int start, std::int32_t& end) {
    const int value = reader.ReadInt(0);
    return end = value <= 0 ? WrapSub(start, value) : value;
}

int ReadComponent(CTitleMenuReader& reader, std::int32_t& component) {
    return component = Clamp(reader.ReadInt(component), 0, 255);
}

void ReadColour(CTitleMenuReader& reader) {
    TitleMenuDrawState& s = GetTitleMenuDrawState();
    ReadComponent(reader, s.red);
    ReadComponent(reader, s.green);
    ReadComponent(reader, s.blue);
}

COLORREF StateColour() {
    const TitleMenuDrawState& s = GetTitleMenuDrawState();
    return RGB(s.red, s.green, s.blue);
}

// A string operand followed by further operands, and the one separator
// after it.
std::string ReadStringAndSeparator(CTitleMenuReader& reader) {
    std::string text;
    reader.ReadString(text);
    if (!reader.IsEnd()) reader.Skip(1);
    return text;
}

using _E = CScene_CustomTitleMenu::_E;

}  // namespace

void CScene_CustomTitleMenu::RunStatement(SvDIB* target, CTitleMenuReader& reader, const std::string& keyword) {
    if (keyword == "TEXTFAST") TextFast(target, reader);
    else if (keyword == "let") Let(reader);
    else if (keyword == "LINE") Line(target, reader, false);
    else if (keyword == "LINERECT") Line(target, reader, true);
    else if (keyword == "CG") Picture(target, reader);
    else if (keyword == "CLS") Cls(reader);
    else if (keyword == "FILLRECT") FillRect(reader);
    else if (keyword == "SE") Se(reader);
    else if (keyword == "IDMAP") IdMap(reader);
    else if (keyword == "var") Var(reader);
    else if (keyword == "CAPTION") Caption(reader);
    else if (keyword == "VARCAPTION") VarCaption(reader);
    else if (keyword == "FPS") Fps(reader);
    else if (keyword == "FRAMEMERGE") FrameMerge(reader);
    else throw _E{kBadStatement};
}

void CScene_CustomTitleMenu::TextFast(SvDIB* target, CTitleMenuReader& reader) {
    TitleMenuDrawState& s = GetTitleMenuDrawState();
    const int x = ReadX(reader);
    const int y = ReadY(reader);
    s.size = reader.ReadInt(s.size);
    ReadColour(reader);
    const std::string text = ReadStringAndSeparator(reader);
    const int angle = reader.ReadInt(0);
    if (text.empty()) throw _E{""};
    GetMyApp().DrawText(target, x, y, s.size, s.red, s.green, s.blue, text.c_str(), angle, 0);
}

void CScene_CustomTitleMenu::Let(CTitleMenuReader& reader) {
    std::string name;
    reader.ReadWord(name);
    reader.SkipBlanks();
    if (!reader.Match("=")) throw _E{kLetWithoutValue};
    const int value = reader.ReadInt(0);
    int flag;
    if (ParseGameFlagName(name.data(), static_cast<int>(name.size()), flag)) {
        WriteGameFlag(flag, value);
        return;
    }
    TitleMenuVariableTable& variables = GetTitleMenuVariables();
    auto found = variables.find(name);
    if (found == variables.end()) throw _E{"変数 \"" + name + "\" が未定義"};
    found->second = value;
}

void CScene_CustomTitleMenu::Line(SvDIB* target, CTitleMenuReader& reader, bool outline) {
    TitleMenuDrawState& s = GetTitleMenuDrawState();
    const int x = ReadX(reader);
    const int y = ReadY(reader);
    const int endX = ReadEnd(reader, x, s.endX);
    const int endY = ReadEnd(reader, y, s.endY);
    ReadColour(reader);
    if (!target) return;
    HDC dc = target->GetDC(false);
    HPEN pen = CreatePen(PS_SOLID, 1, StateColour());
    HPEN old = SelectObject(dc, pen);
    MoveToEx(dc, x, y, nullptr);
    if (outline) {
        LineTo(dc, endX, y);
        LineTo(dc, endX, endY);
        LineTo(dc, x, endY);
        LineTo(dc, x, y);
    } else {
        LineTo(dc, endX, endY);
    }
    SelectObject(dc, old);
    DeleteObject(pen);
}

void CScene_CustomTitleMenu::Picture(SvDIB* target, CTitleMenuReader& reader) {
    const int x = ReadX(reader);
    const int y = ReadY(reader);
    const std::string file = ReadStringAndSeparator(reader);
    const int key = reader.ReadInt(-1);
    const int alpha = reader.ReadInt(-1);
    const int colour = reader.ReadInt(-1);

    // Names from the script stay inside the program folder (the path layer
    // refuses any other).
    const std::string path = ExePath(file.c_str());
    auto found = m_pictures.find(path);
    if (found == m_pictures.end()) {
        auto picture = std::make_unique<SvDIB>();
        if (!picture->Load(path.c_str())) picture.reset();
        const bool loaded = picture != nullptr;
        m_pictures.emplace(path, std::move(picture));
        // Reported once; later statements with this path draw nothing.
        if (!loaded) throw _E{kPictureMissing};
        found = m_pictures.find(path);
    }
    SvDIB* picture = found->second.get();
    if (!picture) return;

    // The settings stay with the cached picture.
    if (key != -1) picture->EnableColorKey(key != 0 ? TRUE : FALSE);
    if (alpha != -1) picture->SetOpacity((Clamp(alpha, 0, 256) + 1) / 2);
    if (colour != -1) {
        if (picture->GetBitCount() <= 8) {
            picture->SwapPaletteIndex(0, picture->FindPaletteColor(static_cast<COLORREF>(colour)));
        } else {
            picture->EnableAlpha(true);
            picture->SetAlphaForColor(static_cast<COLORREF>(colour), 0);
        }
    }
    picture->DrawTo(target, x, y, 0, 0, kEdge, kEdge);
}

void CScene_CustomTitleMenu::Cls(CTitleMenuReader& reader) {
    TitleMenuDrawState& s = GetTitleMenuDrawState();
    s.clearColor = reader.ReadInt(s.clearColor);
    // Written 0xRRGGBB: red and blue change places for the picture.
    const unsigned rgb = static_cast<unsigned>(s.clearColor);
    m_base.FillRect(RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF), 0, 0, kEdge, kEdge);
}

void CScene_CustomTitleMenu::FillRect(CTitleMenuReader& reader) {
    TitleMenuDrawState& s = GetTitleMenuDrawState();
    const int x = ReadX(reader);
    const int y = ReadY(reader);
    const int endX = ReadEnd(reader, x, s.endX);
    const int endY = ReadEnd(reader, y, s.endY);
    ReadColour(reader);
    m_base.FillRect(StateColour(), x, y, endX, endY);
}

void CScene_CustomTitleMenu::Se(CTitleMenuReader& reader) {
    std::string file;
    reader.ReadString(file);
    // From the program folder, unlike the game's own sounds.
    sndPlaySoundA(ExePath(file.c_str()), SND_ASYNC);
}

void CScene_CustomTitleMenu::IdMap(CTitleMenuReader& reader) {
    TitleMenuDrawState& s = GetTitleMenuDrawState();
    const int id = reader.ReadInt(0);
    const int x = ReadX(reader);
    const int y = ReadY(reader);
    const int endX = ReadEnd(reader, x, s.endX);
    const int endY = ReadEnd(reader, y, s.endY);
    // The list refuses the id -1 by throwing the integer 0, which ends the
    // program as a system error.
    if (m_list) m_list->AddItem(id, RECT{x, y, endX, endY});
}

void CScene_CustomTitleMenu::Var(CTitleMenuReader& reader) {
    std::string name;
    reader.ReadWord(name);
    reader.SkipBlanks();
    int value = 0;
    if (reader.Match("=")) value = reader.ReadInt(0);
    // An existing variable keeps its value.
    GetTitleMenuVariables().emplace(name, value);
}

void CScene_CustomTitleMenu::Caption(CTitleMenuReader& reader) {
    std::string text;
    reader.ReadString(text);
    GetMyApp().SetCaption(text.c_str());
}

void CScene_CustomTitleMenu::VarCaption(CTitleMenuReader& reader) {
    std::string name;
    reader.ReadString(name);
    bool found = true;
    int value = 0;
    int flag;
    const TitleMenuVariableTable& variables = GetTitleMenuVariables();
    auto entry = variables.find(name);
    if (entry != variables.end()) value = entry->second;
    else if (name == "cnt") value = m_frameCount;
    else if (name == "ID") value = m_itemId;
    else if (name == "fps") value = GetMyApp().GetFrameTimer().GetFPS();
    else if (ParseGameFlagName(name.data(), static_cast<int>(name.size()), flag)) value = ReadGameFlag(flag);
    else found = false;
    std::string caption;
    if (found) caption = "userDump: var " + name + " = " + std::to_string(value) + " ok.";
    else caption = "userDump: var " + name + " not found";
    GetMyApp().SetCaption(caption.c_str());
}

void CScene_CustomTitleMenu::Fps(CTitleMenuReader& reader) {
    const int value = reader.ReadInt(0);
    // The absolute value, wrapping like the calculator (the timer keeps
    // the rate to 1..120).
    const int rate = value < 0 ? static_cast<int>(0u - static_cast<unsigned>(value)) : value;
    GetMyApp().GetFrameTimer().SetFPS(rate);
}

void CScene_CustomTitleMenu::FrameMerge(CTitleMenuReader& reader) {
    // 256 shows only the new frame; less keeps part of the one before.
    m_work.SetOpacity(Clamp(reader.ReadInt(48), 0, 256) / 2);
}
