// The game's own part of the application object: the material folder and
// system constants, realms and the chip map, the map-chip and fade
// pictures, text, map and fade drawing for the scenes, the resting-cursor
// auto-hide, screenshots, the F11/F12 screen switch and the reset and
// version commands of the window menu, the restart flag and the pointer to
// the running playing scene.
//
// It is the application's message hook. What it needs of the system layer
// (devices, hook list, modal depth, screen modes, boxes, the text renderer)
// it asks through the protected operations below, which the application
// object answers from its system part; tests answer them with fakes.
#pragma once

#include <string>

#include "CChipMap.h"
#include "CSystemConstTable.h"
#include "LoadAssignments.h"
#include "engine/SvDIB.h"
#include "engine/SvMessageHook.h"
#include "platform/window/Messages.h"
#include "platform/window/Win32Window.h"

class Scene_GameMain;
class SvFont;

class CMyAppCore : public SvMessageHook {
public:
    static constexpr UINT_PTR kCursorTimerId = 3213;
    static constexpr UINT kCursorTimerMs = 2250;
    static constexpr int kResetCommand = 40039;
    static constexpr int kVersionCommand = 40040;
    static constexpr int kDeviceLineSize = 128;

    CMyAppCore();
    CMyAppCore(const CMyAppCore&) = delete;
    CMyAppCore& operator=(const CMyAppCore&) = delete;

    // The game's steps of window creation, after the system part's: own
    // hook, arrow cursor, system constants of Orv.cfg, material folder, fade
    // picture. 0.
    int OnCreateGame();
    // The game's steps of destruction, before the members go: the own hook
    // is removed, the object is detached from the window so that no later
    // message reaches it, the cursor timer is stopped.
    void OnDestroyGame();

    LRESULT OnWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

    // Program folder + material folder + name, in the buffer ExePath shares.
    const char* MaterialPath(const char* name) const;
    const std::string& GetMaterialFolder() const { return m_materialFolder; }
    static bool FileExists(const char* path);
    static bool DirectoryExists(const char* path);

    // Chip map m-map%d.dat (throws "Load Realm failed") and realm table
    // RE%dF.dat of the material folder; the table is extended, never
    // emptied.
    void LoadRealm(int n);
    // The map-chip picture from the material folder (throws "LoadMapChip
    // Failed"); the chip map draws from it.
    void LoadMapChip(const char* name);
    void DrawMap(SvDIB* target, int mapX, int mapY);
    void DrawFade(SvDIB* target, int level);
    // The whole text at (x, y) in the application font at this size
    // (height, width 0), colour and escapement/orientation (tenths of a
    // degree), without shadow or bold. Returns what the renderer's TextOut
    // returns.
    int DrawText(SvDIB* target, int x, int y, int size, int red, int green, int blue, const char* text,
                 int escapement, int orientation);
    // The back surface saved as the next free capture; the 32-bit twin too
    // when with32 is set. Returns the name written, or "" after the beep.
    std::string Screenshot(bool with32);

    void RequestRestart(bool restart) { m_restart = restart; }
    bool IsRestartRequested() const { return m_restart; }
    void SetGameState(Scene_GameMain* game) { m_gameState = game; }
    Scene_GameMain* GetGameState() const { return m_gameState; }

    void ShowCursor(bool show);
    bool IsCursorShown() const { return m_cursorShown; }
    void StartCursorTimer(HWND window);
    void StopCursorTimer();
    HWND GetCursorTimerWindow() const { return m_cursorWindow; }

    CChipMap& GetChipMap() { return m_chipMap; }
    AssignmentTable& GetRealmTable() { return m_realmTable; }
    CSystemConstTable& GetSystemConstants() { return m_constants; }
    SvDIB& GetMapChipPicture() { return m_mapChip; }
    SvDIB& GetFadePicture() { return m_fade; }
    // Line 0 the input device, line 1 the clear marker of device.dat; at
    // most 127 bytes and the terminator each.
    char* GetDeviceLine(int index) { return m_deviceLines[index & 1]; }
    bool GetDebugSwitch() const { return m_debug != 0; }
    // Nothing in the program turns the switch on; tests do.
    void SetDebugSwitch(bool on) { m_debug = on ? 1 : 0; }

    static const char* const kLoadRealmFailed;
    static const char* const kLoadMapChipFailed;
    static const char* const kResetQuestion;
    static const char* const kVersionTitle;

protected:
    ~CMyAppCore();

    // What the system part provides.
    virtual void AddHook(SvMessageHook* hook) = 0;
    virtual void RemoveHook(SvMessageHook* hook) = 0;
    // Unbinds the application object from its window.
    virtual void DetachFromWindow() = 0;
    // The main window's cursor shape.
    virtual void SetWindowCursor(HCURSOR cursor) = 0;
    virtual HWND GetMainWindowHandle() = 0;
    // Open modal loops (boxes, menus, dialogs).
    virtual int GetModalLoops() = 0;
    virtual void ChangeModalLoops(int delta) = 0;
    // The auto-hiding bar is shown over the picture.
    virtual bool IsMenuOverPicture() = 0;
    // Full screen at the client size and the current depth; window mode.
    // Neither is stored in the settings.
    virtual bool EnterFullScreen() = 0;
    virtual bool LeaveFullScreen() = 0;
    // The application's box (counts the modal depth, resets the timer).
    virtual int AskBox(const char* text, UINT flags) = 0;
    virtual void ResetFrameTimer() = 0;
    virtual SvDIB* GetDrawingSurface() = 0;
    // The application font, and the renderer's plain TextOut with that
    // font in this colour.
    virtual SvFont& GetApplicationFont() = 0;
    virtual int RendererTextOut(SvDIB* target, int x, int y, const char* text, int length, COLORREF colour) = 0;
    virtual void WriteLog(const char* text) = 0;

private:
    // Fields in the application's order.
    BYTE m_debug = 0;
    CChipMap m_chipMap;
    AssignmentTable m_realmTable;
    Scene_GameMain* m_gameState = nullptr;
    char m_deviceLines[2][kDeviceLineSize] = {};
    CSystemConstTable m_constants;
    bool m_restart = false;
    SvDIB m_mapChip;
    SvDIB m_fade;
    std::string m_materialFolder = "material\\DEF\\";

    // The resting-cursor state.
    bool m_cursorShown = true;
    HWND m_cursorWindow = nullptr;
    int m_lastMouseX = 0;
    int m_lastMouseY = 0;
};
