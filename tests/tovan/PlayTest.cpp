// tovan's main phase on its real form and game window over the platform
// fakes: the sample laid out, a fixture realm of a floor with a door, a
// healing spot, a memo and spikes put where the player stands, and keys
// pushed through the fake input as a player presses them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FormFixture.h"
#include "platform/window/KeyState.h"
#include "support/SampleLayout.h"
#include "support/TestFileSystem.h"

namespace {

using testsupport::PushKey;

// Must agree with X=50 in the initial.dat written by SetUp and with the 50 in the realm keys such
// as DOOR50_9.
constexpr int kColumn = 50;  // the player's column
constexpr int kFloorRow = 10;
// Chip numbers of the fixture and their types.
constexpr int kWallChip = 1, kDoorChip = 2, kHiddenChip = 3, kMemoChip = 4, kSpikeChip = 5, kHealChip = 9;

// A chip map of 256 lines: a floor across row 10.
std::string FixtureMap() {
    // Cells are parted by single spaces and rows end in CRLF. Row 10 is all chip 1, the wall; the
    // rest is chip 0.
    std::string out;
    for (int row = 0; row < 256; ++row) {
        for (int col = 0; col < 256; ++col) {
            if (col) out += ' ';
            out += row == kFloorRow ? "1" : "0";
        }
        out += "\r\n";
    }
    return out;
}

// Runs the real form on small fixture files. A test starts with NewGame, changes cells or form
// state, then steps the game with Frame, Frames or Press and checks the form's fields, the sounds
// played and the files written.
class Play : public tovantest::FormFixture {
protected:
    void SetUp() override {
        platform::InstallKeyStateWatch();
        platform::ResetKeyState();
        FormFixture::SetUp();
        // The sample goes down first and the fixture's files after it, so the fixture's map types,
        // start, realms and maps are the ones in force.
        testsupport::LayOutSample(folder.Path());
        // The digit at index n is the type of chip n; chips not set here have type 0.
        std::string types(256, '0');
        types[kWallChip] = '1';
        types[kDoorChip] = '2';
        types[kHiddenChip] = '3';
        types[kMemoChip] = '4';
        types[kSpikeChip] = '5';
        types[kHealChip] = '9';
        Write("maptype.dat", types + "\r\n");
        // Y=9 puts the player in the row just above the floor at row 10, so things placed at
        // kFloorRow - 1 are where the player stands.
        Write("initial.dat", "STAGE=1001\r\nREALM=10\r\nX=50\r\nY=9\r\n");
        Write("m-map10.dat", FixtureMap());
        Write("m-map11.dat", FixtureMap());
        Write("RE10F.dat", "");
        Write("RE11F.dat", "NAME=eleven\r\n");
        Write("STAD1002.dat", "WIND,3\r\n");
    }
    void TearDown() override {
        FormFixture::TearDown();
        platform::ResetKeyState();
    }
    // The title set-up and a new game, as the window's phases run them.
    void NewGame(const std::string& realm = "") {
        if (!realm.empty()) Write("RE10F.dat", realm);
        form->GW1_0_Create(nullptr);
        form->GW1_1_TitleInit(nullptr);
        form->SaveSlot = 0;
        form->GW1_3_MainInit(nullptr);
    }
    // One frame of the main phase as the window's frame loop runs it.
    void Frame() {
        form->GW1->PollInput();
        form->GW1_4_MainJob(nullptr);
        form->GW1->FlipScreen();
        form->GW1->ComposeFrame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Takes two frames, one with the key down and one with it up, so the next Press is a fresh
    // one. Tests that count frames must count both.
    void Press(SDL_Scancode key) {
        PushKey(key, true);
        Frame();
        PushKey(key, false);
        Frame();
    }
    void Cell(int c, int r, int chip) {
        form->GW1->SetMapCell(static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(r), chip);
    }
    // The match is exact, case included: "STAB2.wav", the spike's sound, and "stab2.wav", the
    // save's, are counted apart.
    int Count(const std::string& sound) const {
        int n = 0;
        for (const std::string& s : SoundFiles()) n += s == sound;
        return n;
    }
    // The stage-start screen as a warp leaves it.
    void AtStageStart() {
        form->StageStartPending = true;
        form->MenuItem = 1;
        Frame();
    }
    std::string Save(int slot) const { return folder.Read("material/save" + std::to_string(slot) + ".dat"); }
};

// --- Movement ---

TEST_F(Play, WalkingSpeedsUpByOneToTwelveAndSlowsByTwoAndAShortStepSettlesAtOne) {
    NewGame();
    Frame();
    ASSERT_EQ(form->JumpState, 0);
    PushKey(SDL_SCANCODE_RIGHT, true);
    std::vector<int> speeds;
    for (int i = 0; i < 11; ++i) {
        Frame();
        speeds.push_back(form->SpeedX);
    }
    // The first frame goes straight to 3 and each later one adds 1, so 12 is reached in the tenth;
    // the eleventh shows that it stays there.
    EXPECT_EQ(speeds, (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 12}));
    PushKey(SDL_SCANCODE_RIGHT, false);
    speeds.clear();
    for (int i = 0; i < 7; ++i) {
        Frame();
        speeds.push_back(form->SpeedX);
    }
    // From 12, steps of 2 land on 0 in the sixth frame. From an odd speed such as 3 they reach 1
    // and stop there, never going below zero.
    EXPECT_EQ(speeds, (std::vector<int>{10, 8, 6, 4, 2, 0, 0}));

    // Released at 3: 1 from then on, which moves no pixel.
    PushKey(SDL_SCANCODE_RIGHT, true);
    Frame();
    ASSERT_EQ(form->SpeedX, 3);
    PushKey(SDL_SCANCODE_RIGHT, false);
    Frame();
    const int x = form->ScrollX;
    for (int i = 0; i < 5; ++i) {
        Frame();
        EXPECT_EQ(form->SpeedX, 1);
    }
    EXPECT_EQ(form->ScrollX, x);
}

TEST_F(Play, AJumpAtFullSpeedWithF700RisesAt20AndAnEarlyReleaseHalvesTheRise) {
    NewGame();
    form->Flag[700] = 2;
    Frame();
    PushKey(SDL_SCANCODE_RIGHT, true);
    // Ten frames of running bring the speed to 12, the full speed this jump needs.
    Frames(10);
    ASSERT_EQ(form->SpeedX, 12);
    const int y = form->ScrollY;
    PushKey(SDL_SCANCODE_Z, true);
    Frame();
    // Up is negative. The frame moves by the full 20 before gravity adds 1, which is why the speed
    // then reads -19.
    EXPECT_EQ(form->ScrollY, y - 20);
    EXPECT_EQ(form->SpeedY, -19);  // gravity after the move
    EXPECT_EQ(form->JumpState, 1);
    EXPECT_EQ(Count("puu1.wav"), 1);
    Frame();
    EXPECT_EQ(form->SpeedY, -18);  // held: the full rise

    PushKey(SDL_SCANCODE_Z, false);
    Frame();
    // The halving is repeated in each frame with the button up: -18 becomes -9, plus 1 is -8; then
    // -8 becomes -4, plus 1 is -3.
    EXPECT_EQ(form->SpeedY, -8);  // -18 halved, then gravity
    Frame();
    EXPECT_EQ(form->SpeedY, -3);
}

TEST_F(Play, AHealingSpotHealsEveryNinthFrameWhileUpIsHeldUpToMaxLife) {
    NewGame();
    Cell(kColumn, kFloorRow - 1, kHealChip);
    form->Life() = 1;
    form->MaxLife() = 3;
    Frame();
    PushKey(SDL_SCANCODE_UP, true);
    std::vector<int> healed;
    for (int i = 1; i <= 30; ++i) {
        const int before = form->Life();
        Frame();
        if (form->Life() != before) healed.push_back(i);
    }
    // The first heal comes at once and the next nine frames later. Frame 19 would be the third,
    // but life is then already at its maximum of 3, so neither life nor the sound count goes on.
    EXPECT_EQ(healed, (std::vector<int>{1, 10}));
    EXPECT_EQ(form->Life(), 3);
    EXPECT_EQ(Count("ki.wav"), 2);
}

TEST_F(Play, LookingDownStopsAt132AndNeedsTheGroundAndGrass) {
    NewGame();
    Frame();
    PushKey(SDL_SCANCODE_DOWN, true);
    Frames(40);
    EXPECT_EQ(form->LookDown, 132);
    PushKey(SDL_SCANCODE_DOWN, false);
    Frames(3);
    // The view returns by 6 a frame: 132 less 3 times 6 is 114. The whole way back takes 22
    // frames, so 30 more are enough.
    EXPECT_EQ(form->LookDown, 114);
    Frames(30);
    EXPECT_EQ(form->LookDown, 0);

    form->NoGrasses = true;
    PushKey(SDL_SCANCODE_DOWN, true);
    Frames(10);
    EXPECT_EQ(form->LookDown, 0);
    form->NoGrasses = false;
    PushKey(SDL_SCANCODE_DOWN, false);
    Frame();

    // In the air: high above the floor.
    form->ScrollY -= 2000;
    Frames(8);
    ASSERT_EQ(form->JumpState, 1);
    PushKey(SDL_SCANCODE_DOWN, true);
    Frames(5);
    EXPECT_EQ(form->LookDown, 0);
}

TEST_F(Play, TheLeftButtonFreezesPlayButTheFrameIsStillDrawn) {
    NewGame();
    Frame();
    PushKey(SDL_SCANCODE_RIGHT, true);
    testsupport::PushMouseButton(SDL_BUTTON_LEFT, true);
    const int x = form->ScrollX, time = form->Flag[741];
    // The frame is written out here instead of calling Frame so that the drawn entries can be
    // counted between the job and the flip.
    for (int i = 0; i < 5; ++i) {
        form->GW1->PollInput();
        form->GW1_4_MainJob(nullptr);
        EXPECT_GT(form->GW1->EntryCount(), 256 + 4);  // player, hearts, life and stage texts
        form->GW1->FlipScreen();
        form->GW1->ComposeFrame();
    }
    EXPECT_EQ(form->ScrollX, x);
    EXPECT_EQ(form->SpeedX, 0);
    // Flag 741 counts frames of play. It stands still while the button is held and goes up by one
    // with the first frame after.
    EXPECT_EQ(form->Flag[741], time);
    testsupport::PushMouseButton(SDL_BUTTON_LEFT, false);
    Frame();
    EXPECT_EQ(form->SpeedX, 3);
    EXPECT_EQ(form->Flag[741], time + 1);
    EXPECT_TRUE(dialogs.Boxes().empty());
}

// --- Doors ---

TEST_F(Play, TheWarpFadesOutJumpsAtFrame16LoadsTheStageAtFrame32ThenOffersSaving) {
    // A door's key holds its column and row; the values are the new stage, the target column and
    // row, and the new realm. Here the door at 50,9 leads to stage 1002, column 20, row 7 of realm
    // 11.
    NewGame("DOOR50_9=1002,20,7,11\r\n");
    Cell(kColumn, kFloorRow - 1, kDoorChip);
    Frame();
    Press(SDL_SCANCODE_UP);  // the press, and the fade's first frame
    ASSERT_EQ(form->SubState, 1);
    EXPECT_EQ(Count("fall.wav"), 1);
    EXPECT_EQ(form->Stage, 1002);
    EXPECT_EQ(form->PreviousAssignedStage, 1001);
    const int x = form->ScrollX;
    // Press has already run the fade's first frame, so counting goes on from 2. Until frame 16 the
    // stage number has changed, but place and realm have not.
    for (int n = 2; n <= 15; ++n) Frame();
    EXPECT_EQ(form->ScrollX, x);
    EXPECT_EQ(form->Realm, 10);
    Frame();  // 16
    // Cells are 32 pixels wide and high: column 20 gives 9 + 640 - 300 = 349, and row 7 gives 224
    // - 302 = -78.
    EXPECT_EQ(form->ScrollX, 9 + 20 * 32 - 300);
    EXPECT_EQ(form->ScrollY, 7 * 32 - 302 - 32 + 32);
    EXPECT_EQ(form->Realm, 11);
    EXPECT_EQ(form->RichEdit1->Lines.Values("NAME"), "eleven");
    for (int n = 17; n <= 31; ++n) Frame();
    EXPECT_EQ(form->SubState, 1);
    // The new stage's own data comes in only with frame 32, so the wind is still the old one here.
    EXPECT_EQ(form->Wind, 0);
    Frame();  // 32
    EXPECT_EQ(form->SubState, 0);
    EXPECT_EQ(form->Wind, 3);  // STAD1002.dat
    EXPECT_TRUE(form->StageStartPending);
    Frame();
    EXPECT_TRUE(form->StageStartPending);  // the stage-start screen, not play
    EXPECT_EQ(form->Flag[741], 2);         // play time stood still since the press
}

TEST_F(Play, ADoorToRealm300StaysInTheRealm) {
    // Realm 300 means no change of realm. NAME=ten marks the loaded realm text, which must still
    // be there after the warp, while the stage does change.
    NewGame("DOOR50_9=1002,20,7,300\r\nNAME=ten\r\n");
    Cell(kColumn, kFloorRow - 1, kDoorChip);
    Frame();
    Press(SDL_SCANCODE_UP);
    Frames(32);
    EXPECT_EQ(form->Realm, 10);
    EXPECT_EQ(form->RichEdit1->Lines.Values("NAME"), "ten");
    EXPECT_EQ(form->Stage, 1002);
}

TEST_F(Play, ADoorWhoseSearchShowsAMessageLeavesTheStageAsItWas) {
    // The door and a search lie on the same cell. The search's script opens a message window, and
    // that calls the warp off.
    NewGame("DOOR50_9=1002,20,7,11\r\nSEARCH50_9=talk\r\nSCRIPT_talk=MESSAGE,hello\r\n");
    Cell(kColumn, kFloorRow - 1, kDoorChip);
    Frame();
    const int x = form->ScrollX, y = form->ScrollY;
    PushKey(SDL_SCANCODE_UP, true);
    Frame();
    EXPECT_EQ(form->SubState, 3);
    PushKey(SDL_SCANCODE_UP, false);
    // Presses until the window has closed, but six times at most, so a window that stays open
    // fails the test instead of hanging it.
    for (int i = 0; i < 6 && form->SubState == 3; ++i) {
        Press(SDL_SCANCODE_Z);
        Frames(3);
    }
    ASSERT_EQ(form->SubState, 0);
    // Longer than the 32 frames of a whole fade, so a warp still waiting would have shown itself.
    Frames(40);
    EXPECT_EQ(form->Stage, 1001);
    EXPECT_EQ(form->AssignedStage, 1001);
    // A warp taken would have left 1001 here, as in the fade test; 1 is the value from before.
    EXPECT_EQ(form->PreviousAssignedStage, 1);
    EXPECT_EQ(form->Realm, 10);
    EXPECT_FALSE(form->RealmChangePending);
    EXPECT_FALSE(form->StageStartPending);
    EXPECT_EQ(form->ScrollX, x);
    EXPECT_EQ(form->ScrollY, y);
}

TEST_F(Play, ADoorEntryThatIsNotANumberShowsTheConversionErrorAndPlayGoesOn) {
    NewGame("DOOR50_9=x,5,8\r\n");
    Cell(kColumn, kFloorRow - 1, kDoorChip);
    Frame();
    PushKey(SDL_SCANCODE_UP, true);
    // Run bare, the frame would throw the conversion error out of the test. Guard turns it into
    // the one message box checked below.
    TApplication::Guard([this] { Frame(); });  // as the window's timer runs a frame
    ASSERT_EQ(dialogs.Boxes().size(), 1u);
    EXPECT_EQ(form->SubState, 0);
    EXPECT_EQ(form->Stage, 1001);
    PushKey(SDL_SCANCODE_UP, false);
    PushKey(SDL_SCANCODE_RIGHT, true);
    const int x = form->ScrollX;
    Frames(3);
    EXPECT_GT(form->ScrollX, x);
    // Still one box: the frames after the error raise no second one.
    EXPECT_EQ(dialogs.Boxes().size(), 1u);
}

// --- Windows ---

TEST_F(Play, UpAloneDoesNotCloseAMemoButTheButtonDoes) {
    NewGame("MEMO50_8=A note on the wall.\r\n");
    // The memo hangs in row 8, one above the player's row, and is opened from there with up.
    Cell(kColumn, 8, kMemoChip);
    Frame();
    Press(SDL_SCANCODE_UP);
    ASSERT_EQ(form->SubState, 2);
    // Both fresh presses and a long hold of up are tried, as either could be taken for the closing
    // button.
    for (int i = 0; i < 3; ++i) Press(SDL_SCANCODE_UP);
    PushKey(SDL_SCANCODE_UP, true);
    Frames(60);
    PushKey(SDL_SCANCODE_UP, false);
    EXPECT_EQ(form->SubState, 2);
    Frames(200);  // every glyph shown
    Press(SDL_SCANCODE_Z);
    EXPECT_EQ(form->SubState, 0);
    EXPECT_EQ(form->JumpState, 0);  // 2 until A is up, then on the ground
}

TEST_F(Play, AMessageWhoseNextPageIsEndingEndsThePhaseInsteadOfShowingIt) {
    // *ENDING stands where the second page's text would be. Reaching it moves the window to phase
    // 5 and clears the lines and glyphs, so the word is never drawn.
    NewGame("SEARCH50_9=bye\r\nSCRIPT_bye=MESSAGE,farewell,MESSAGE,*ENDING\r\n");
    Frame();
    Press(SDL_SCANCODE_UP);
    ASSERT_EQ(form->SubState, 3);
    for (int i = 0; i < 6 && form->GW1->Phase() != 5; ++i) {
        Press(SDL_SCANCODE_Z);
        Frames(3);
    }
    EXPECT_EQ(form->GW1->Phase(), 5);
    EXPECT_EQ(form->MessageLines.Count(), 0);
    EXPECT_EQ(form->GW1->GlyphCount(), 0);
}

TEST_F(Play, GameOverWaitsForAPressThenGoesToTheTitlesMenu) {
    NewGame();
    Cell(kColumn, kFloorRow - 1, kSpikeChip);
    form->Life() = 1;
    Frame();  // the spike
    EXPECT_EQ(form->Life(), 0);
    EXPECT_EQ(Count("STAB2.wav"), 1);
    Frame();  // life out
    ASSERT_EQ(form->SubState, 4);
    PushKey(SDL_SCANCODE_Z, true);  // held from before: not a press
    Frames(60);
    EXPECT_EQ(form->SubState, 4);
    EXPECT_NE(form->GW1->Phase(), 1);
    // A frame has to see the button up before a new press counts; without it the held key would
    // simply go on.
    PushKey(SDL_SCANCODE_Z, false);
    Frame();
    Press(SDL_SCANCODE_Z);
    EXPECT_EQ(form->GW1->Phase(), 1);
    // This 1 is the title's menu, chosen before the title is set up. It must last through
    // TitleInit and the first title frame.
    EXPECT_EQ(form->SubState, 1);
    // This cell was floor, chip 1, in the fixture's map, so 127 shows that the map in the window
    // is no longer the one played on.
    EXPECT_EQ(form->GW1->GetMapCell(10, 10), 127);
    form->GW1_1_TitleInit(nullptr);
    form->GW1->PollInput();
    form->GW1_2_TitleJob(nullptr);
    EXPECT_EQ(form->SubState, 1);  // the menu, not the attract
}

TEST_F(Play, PauseGoesOnWithEscapeAndQSavesTheDeviceLine) {
    NewGame();
    Frame();
    Press(SDL_SCANCODE_ESCAPE);
    ASSERT_EQ(form->SubState, 6);
    const int time = form->Flag[741];
    Frames(5);
    EXPECT_EQ(form->Flag[741], time);
    Press(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(form->SubState, 0);
    Press(SDL_SCANCODE_ESCAPE);
    ASSERT_EQ(form->SubState, 6);
    // Q works from the pause: it writes the input device's line to device.dat and ends the
    // program.
    PushKey(SDL_SCANCODE_Q, true);
    Frame();
    EXPECT_EQ(folder.Read("material/device.dat"), "KEYBOARD\r\n\r\n");
    EXPECT_TRUE(app->Terminated());
}

// --- Saves ---

TEST_F(Play, TheSaveFileIsLineOneTheTunesPathThenF000ToF799ThenTheCrystals) {
    NewGame();
    form->CrystalRecord.Add("c10-1001-3-4=OK");
    form->CrystalRecord.Add("c11-1002-7-8=OK");
    form->Flag[5] = -17;
    form->Flag[799] = 99;
    form->Flag[800] = 55;  // not saved
    // The realm file is replaced after the game has begun, so the realm is loaded again to make
    // the new script known.
    Write("RE10F.dat", "SCRIPT_quiet=BGMSTOP\r\n");
    form->LoadRealm(10);
    form->RunEventScript("quiet");  // the tune stops; its name stays
    AtStageStart();
    Press(SDL_SCANCODE_UP);
    EXPECT_EQ(form->MenuItem, 0);
    // The key is kept down because JumpState is 2 only until the button is let go; that keeps the
    // press that saved from also being a jump.
    PushKey(SDL_SCANCODE_Z, true);
    Frame();
    EXPECT_FALSE(form->StageStartPending);
    EXPECT_EQ(form->JumpState, 2);
    EXPECT_EQ(Count("stab2.wav"), 1);

    std::string expected = form->MaterialFolder + "Ombrel_1.mid\r\n";
    for (int i = 0; i < 800; ++i) {
        // Besides the two values set above, a new game has its own: realm 10 in 710, stage 1001 in
        // 711, the scroll position in 712 and 713, and the play time in 741.
        std::int32_t v = i == 5 ? -17 : i == 799 ? 99 : 0;
        if (i == 701) v = 1;
        if (i == 705 || i == 706) v = 3;
        if (i == 710) v = 10;
        if (i == 711) v = 1001;
        if (i == 712) v = form->ScrollX;
        if (i == 713) v = form->ScrollY;
        if (i == 741) v = form->Flag[741];
        expected += std::to_string(v) + "\r\n";
    }
    expected += "c10-1001-3-4=OK\r\nc11-1002-7-8=OK\r\n";
    EXPECT_EQ(Save(1), expected);
    EXPECT_EQ(form->MaterialFolder.back(), '\\');
    PushKey(SDL_SCANCODE_Z, false);
    Frame();

    // Slot 2 is the third item.
    AtStageStart();
    Press(SDL_SCANCODE_DOWN);
    EXPECT_EQ(form->MenuItem, 2);
    Press(SDL_SCANCODE_Z);
    const std::string second = Save(2);
    EXPECT_EQ(second.substr(0, second.find('\n') + 1), form->MaterialFolder + "Ombrel_1.mid\r\n");
    // One line for the tune, 800 for the flags and two for the crystals.
    EXPECT_EQ(std::count(second.begin(), second.end(), '\n'), 803);
}

TEST_F(Play, LeftOrRightOnTheStageStartScreenSavesNothingAndGoesOn) {
    NewGame();
    for (SDL_Scancode key : {SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT}) {
        AtStageStart();
        // A slot is chosen first, so the test shows that left and right leave without saving even
        // then.
        Press(SDL_SCANCODE_UP);  // slot 1 chosen
        PushKey(key, true);
        Frame();
        EXPECT_FALSE(form->StageStartPending);
        PushKey(key, false);
        Frame();
    }
    EXPECT_FALSE(folder.Exists("material/save1.dat"));
    EXPECT_EQ(Count("stab2.wav"), 0);
}

TEST_F(Play, ALoadKeepsF800ToF900AndACutSaveLoadsWithZeros) {
    NewGame();
    std::string save = "C:\\elsewhere\\material\\SYOUSOU.mid\r\n";
    // Flag n is on line n + 1, counted from 0 with the tune first, and holds n + 1000. The 699
    // numbers fill F000 to F698; the two crystal-like lines after them fall on F699 and F700 and
    // read as 0.
    for (int i = 0; i < 699; ++i) save += std::to_string(i + 1000) + "\r\n";
    save += "c11-1002-1-1=OK\r\nnot a crystal\r\n";  // lines 701, 702: flags, not crystals
    Write("save1.dat", save);
    // 7 occurs nowhere in the save, so a flag that still holds it was left alone, and one that
    // reads 0 was overwritten by the load.
    for (int i = 0; i <= 900; ++i) form->Flag[static_cast<std::size_t>(i)] = 7;
    form->SaveSlot = 1;
    form->GW1_3_MainInit(nullptr);
    EXPECT_EQ(form->Flag[1], 1001);  // F000 the stage script's own
    EXPECT_EQ(form->Flag[698], 1698);
    EXPECT_EQ(form->Flag[699], 0);  // "c11-..." is not a number
    for (int i = 700; i < 800; ++i) EXPECT_EQ(form->Flag[static_cast<std::size_t>(i)], 0) << i;
    for (int i = 800; i <= 900; ++i) EXPECT_EQ(form->Flag[static_cast<std::size_t>(i)], 7);
    EXPECT_EQ(form->CrystalRecord.Count(), 0);
    // Realm and stage come from flags 710 and 711, which lie past the cut and are therefore 0.
    EXPECT_EQ(form->Realm, 0);
    EXPECT_EQ(form->Stage, 0);
    EXPECT_EQ(form->JumpState, 2);
    // The tune by its name in this program's folder.
    EXPECT_EQ(form->MediaPlayer1->FileName, form->MaterialFolder + "SYOUSOU.mid");

    // Crystal lines after line 801 are taken as they stand.
    std::string full = "\r\n";
    // An empty tune line and 800 flags make 801 lines, so the crystals begin right after. The bare
    // "x" among them is dropped, which leaves two records.
    for (int i = 0; i < 800; ++i) full += "0\r\n";
    full += "c11-1002-1-1=OK\r\nx\r\nc10-1-2-3=OK\r\n";
    Write("save2.dat", full);
    form->SaveSlot = 2;
    form->GW1_3_MainInit(nullptr);
    ASSERT_EQ(form->CrystalRecord.Count(), 2);
    EXPECT_EQ(form->CrystalRecord[1], "c10-1-2-3=OK");
}

TEST_F(Play, ASaveThatCannotBeRenamedKeepsTheOldFileAndRefuses) {
    NewGame();
    Write("save1.dat", "old\r\n");
    testsupport::TestFileSystem files;
    // Only renaming fails. The new save is written as save1.dat.new and would then take the old
    // one's place, so the old file is untouched and the leftover is removed.
    files.Fail(testsupport::TestFileSystem::Op::Rename);
    AtStageStart();
    Press(SDL_SCANCODE_UP);
    Press(SDL_SCANCODE_Z);
    EXPECT_EQ(Save(1), "old\r\n");
    EXPECT_FALSE(folder.Exists("material/save1.dat.new"));
    EXPECT_EQ(Count("kick.wav"), 1);
    EXPECT_EQ(Count("stab2.wav"), 0);
    // A refused save still closes the screen and play goes on, with kick.wav in place of the
    // saving sound.
    EXPECT_FALSE(form->StageStartPending);
}

}  // namespace

namespace {

// The laid-out sample as it is: its start, chip types and title map.
class PlayOnSample : public tovantest::FormFixture {
protected:
    void SetUp() override {
        platform::InstallKeyStateWatch();
        platform::ResetKeyState();
        FormFixture::SetUp();
        testsupport::LayOutSample(folder.Path());
    }
    void TearDown() override {
        FormFixture::TearDown();
        platform::ResetKeyState();
    }
    void Frame() {
        form->GW1->PollInput();
        form->GW1_4_MainJob(nullptr);
        form->GW1->FlipScreen();
        form->GW1->ComposeFrame();
    }
};

TEST_F(PlayOnSample, ANewGameStartsThroughThePhasesAndPlaysAndSavesWithEveryPictureFound) {
    form->GW1_0_Create(nullptr);
    form->GW1_1_TitleInit(nullptr);
    form->SaveSlot = 0;
    form->GW1->GoMain();
    // GoMain only chooses the phase; the dispatch runs its set-up, after which the window is in
    // phase 4, the main job.
    form->GW1->PhaseDispatch(nullptr);  // the main set-up
    ASSERT_EQ(form->GW1->Phase(), 4);
    EXPECT_EQ(form->Life(), 3);
    EXPECT_EQ(ExtractFileName(form->MediaPlayer1->FileName), "Ombrel_1.mid");

    PushKey(SDL_SCANCODE_RIGHT, true);
    const int x = form->ScrollX;
    for (int i = 0; i < 30; ++i) Frame();
    PushKey(SDL_SCANCODE_RIGHT, false);
    EXPECT_NE(form->ScrollX, x);
    for (int i = 0; i < 30; ++i) Frame();

    // Pause and back, then a save from the stage-start screen.
    PushKey(SDL_SCANCODE_ESCAPE, true);
    Frame();
    PushKey(SDL_SCANCODE_ESCAPE, false);
    Frame();
    EXPECT_EQ(form->SubState, 6);
    PushKey(SDL_SCANCODE_ESCAPE, true);
    Frame();
    PushKey(SDL_SCANCODE_ESCAPE, false);
    EXPECT_EQ(form->SubState, 0);
    // Puts up the stage-start screen without a warp; up then chooses slot 1 and Z saves to it.
    form->StageStartPending = true;
    form->MenuItem = 1;
    Frame();
    PushKey(SDL_SCANCODE_UP, true);
    Frame();
    PushKey(SDL_SCANCODE_UP, false);
    Frame();
    PushKey(SDL_SCANCODE_Z, true);
    Frame();
    PushKey(SDL_SCANCODE_Z, false);
    Frame();
    const std::string save = folder.Read("material/save1.dat");
    // The tune's line and 800 flags; no crystal has been taken, so nothing follows them.
    EXPECT_EQ(std::count(save.begin(), save.end(), '\n'), 801);
    EXPECT_TRUE(dialogs.Boxes().empty());
    // A warning in the caption, a message box or a stopped window would each be a sign of trouble
    // that the frames above do not report themselves.
    EXPECT_EQ(form->Caption().find("Warning"), std::string::npos);
    EXPECT_FALSE(form->GW1->Stopped());
}

}  // namespace
