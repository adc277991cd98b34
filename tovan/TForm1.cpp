/*
 * Creates the form's components and routes the seven phase events of the game window to this
 * form's handlers, which are spread over the title, play and ending code. FormCreate must run
 * before a material file is read, since it sets the folder that Material puts in front of each
 * name. It then chooses the input device from device.dat and loads the stage numbers. The
 * remaining methods serve the phases: splitting comma lists into a shared buffer, looking up chip
 * types, and playing sounds and music.
 */
#include "tovan/TForm1.h"

#include "components/SysUtils.h"
#include "components/TApplication.h"
#include "components/TScreen.h"
#include "platform/sound/Sound.h"
#include "resources/Form1Resource.h"

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
    const resources::Form1Resource& d = resources::Form1Description();
    SetName("Form1");
    SetClientSize(d.clientWidth, d.clientHeight);
    SetCaption(d.caption);

    GW1 = new TGW(this);
    GW1->SetName("GW1");
    GW1->SetBounds(d.gwLeft, d.gwTop, d.gwWidth, d.gwHeight);
    GW1->Align = alClient;
    GW1->Cursor = d.gwCursor;
    GW1->Color = d.gwColor;
    GW1->SetFrmInt(d.gwFrmInt);
    GW1->SetParent(this);
    GW1->On_0_Create = [this](TObject* s) { GW1_0_Create(s); };
    GW1->On_1_TitleInit = [this](TObject* s) { GW1_1_TitleInit(s); };
    GW1->On_2_TitleJob = [this](TObject* s) { GW1_2_TitleJob(s); };
    GW1->On_3_MainInit = [this](TObject* s) { GW1_3_MainInit(s); };
    GW1->On_4_MainJob = [this](TObject* s) { GW1_4_MainJob(s); };
    GW1->On_5_EndingInit = [this](TObject* s) { GW1_5_EndingInit(s); };
    GW1->On_6_EndingJob = [this](TObject* s) { GW1_6_EndingJob(s); };

    MediaPlayer1 = new TMediaPlayer(this);
    MediaPlayer1->SetName("MediaPlayer1");
    MediaPlayer1->Visible = false;
    MediaPlayer1->OnNotify = [this](TObject* s) { MediaPlayer1Notify(s); };

    Timer1 = new TTimer(this);
    Timer1->SetName("Timer1");
    // Starts disabled: until it is enabled, MainFrameCount grows and MainFrameSample keeps its
    // value.
    Timer1->SetEnabled(false);
    Timer1->SetOnTimer([this](TObject* s) { Timer1Timer(s); });

    RichEdit1 = new TRichEdit(this);
    RichEdit1->SetName("RichEdit1");
    RichEdit1->Visible = false;
    RichEdit2 = new TRichEdit(this);
    RichEdit2->SetName("RichEdit2");
    RichEdit2->Visible = false;
    RichEdit2->Enabled = false;

    ChangeDisplay1 = new TChangeDisplay(this);
    ChangeDisplay1->SetName("ChangeDisplay1");
    GA1 = new TGameInput(this);
    GA1->SetName("GA1");
    GA1->SetAutoUpdate(true);
    GA1->SetInputMode(imKeyBoard);

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };
}

// OnDestroy must run while the form's own members still exist.
TForm1::~TForm1() { DoDestroy(); }

bool TForm1::DebugSwitchFor(const std::string& exeName) {
    return UpperCase(ExtractFileName(exeName)) == "TOVAN.EXE";
}

void TForm1::FormCreate(TObject*) {
    // With no Application the name is empty, so the material folder becomes relative and the debug
    // switch stays off.
    const std::string exe = Application ? Application->ExeName() : std::string();
    ProgramFolder = ExtractFilePath(exe);
    MaterialFolder = ProgramFolder + "material\\";

    // Replaces the size taken from the form description; CentreForm counts on 640 by 480.
    SetClientSize(640, 480);
    CentreForm(0, 0);

    PicturesPreloaded = false;
    FullScreen = false;
    SubState = 0;
    StepCount = 0;
    UseJoystick = false;

    // The device line and the clear marker; a missing or short file starts
    // with the keyboard and an empty marker.
    DeviceLines.LoadFromFile(Material("device.dat"));
    while (DeviceLines.Count() < 2) DeviceLines.Add("");
    // Only the exact text "JOYSTICK" selects the joystick. Anything else becomes "KEYBOARD" in
    // memory and reaches the file at the next save of DeviceLines.
    if (DeviceLines[0] != "JOYSTICK") {
        DeviceLines.SetStrings(0, "KEYBOARD");
        GA1->SetInputMode(imKeyBoard);
    } else {
        GA1->SetInputMode(imJoyStick1);
        UseJoystick = true;
    }

    // Without the file the list stays empty, and a door then shows its own stage number as the
    // assigned one.
    if (FileExists(Material("assign.dat"))) StageAssign.LoadFromFile(Material("assign.dat"));

    DebugSwitch = DebugSwitchFor(exe);
}

void TForm1::FormDestroy(TObject*) { ChangeDisplay1->RestoreDisplayMode(); }

void TForm1::CentreForm(int dx, int dy) {
    SetPosition((Screen::Width() - 640) / 2 + dx, (Screen::Height() - 480) / 2 + dy);
}

void TForm1::GW1_0_Create(TObject*) { StaffBGRow.fill(0); }


// Moves the frames counted by GW1_4_MainJob since the last tick into the sample and starts a new
// count.
void TForm1::Timer1Timer(TObject*) {
    MainFrameSample = MainFrameCount;
    MainFrameCount = 0;
}

void TForm1::SplitFields(const std::string& text, const std::string& separator) {
    for (std::string& f : SplitBuffer) f.clear();
    std::string rest = text;
    for (int j = 0; j < kSplitFields; ++j) {
        // Pos counts from 1 and gives 0 for no match. With "12,7" it gives 3, so field 0 is the
        // first two characters and the rest starts after the comma. The last field, "7", ends the
        // loop with SplitLast 1.
        const int at = Pos(separator, rest);
        if (at == 0) {
            SplitBuffer[static_cast<std::size_t>(j)] = rest;
            SplitLast = j;
            return;
        }
        SplitBuffer[static_cast<std::size_t>(j)] = rest.substr(0, static_cast<std::size_t>(at - 1));
        rest = rest.substr(static_cast<std::size_t>(at - 1) + separator.size());
    }
}

// The table has 258 entries, but the last two hold the hidden and ice chip numbers, not types, so
// the lookup stops at 255.
int TForm1::ChipType(int chip) const {
    if (chip < 0 || chip > 255) return 0;
    return ChipTypeTable[static_cast<std::size_t>(chip)];
}

void TForm1::Sound(const std::string& name) { sndPlaySound(Material(name).c_str(), SND_ASYNC); }

void TForm1::PlayMusic(const std::string& name, bool loop) {
    const std::string file = Material(name);
    // A piece that is already playing goes on without a restart, and its loop setting stays as it
    // was.
    if (MediaPlayer1->Mode() == mpPlaying && MediaPlayer1->FileName == file) return;
    if (!FileExists(file)) {
        SetCaption("Warning: 指定した曲ファイルは存在しません-" + name);
        return;
    }
    MediaPlayer1->Close();
    MediaPlayer1->FileName = file;
    MediaPlayer1->Open();
    // For a looping piece the end of play raises MediaPlayer1Notify, which rewinds and plays it
    // again.
    MediaPlayer1->Notify = loop;
    MediaPlayer1->Play();
}

void TForm1::MediaPlayer1Notify(TObject*) {
    if (MediaPlayer1->Mode() != mpPlaying) {
        MediaPlayer1->Rewind();
        MediaPlayer1->Play();
    }
}
