// tovan's realms, stage data scripts and event scripts on small fixture
// files: the form made as the program makes it, its state set directly.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "FormFixture.h"

namespace {

// The tests work on the fixture's form, which stands at realm 10 and stage 1001; the crystal
// records and the warp test rely on those numbers. Stage and Run may be called many times in one
// test: a load empties the tables, while flags that a test sets beforehand, such as 20, last into
// the load.
class StageScript : public tovantest::FormFixture {
protected:
    // Stage 1001 made of these lines, loaded.
    void Stage(const std::string& lines) {
        Write("STAD1001.dat", lines);
        form->LoadStage(1001);
    }
    // One script run as a search or a touch starts it.
    void Run(const std::string& script) {
        Scripts("SCRIPT_T=" + script + "\r\n");
        form->RunEventScript("T");
    }
};

// --- Realms ---

TEST_F(StageScript, ARealmFillsTheMapWithZeroForWhatIsMissingAndItsScriptList) {
    // Row 3 is not in the file. Filling it with 77 beforehand lets the 0 read back below prove
    // that the loader cleared it rather than left it alone.
    for (int i = 0; i < 256; ++i) form->GW1->SetMapCell(static_cast<std::uint8_t>(i), 3, 77);
    // Row 0: two blanks give an empty field; row 1 is cut short and holds a
    // word; rows 2 and on are missing.
    Write("m-map4.dat", "1 2  4 x\r\n9 -3 z\r\n");
    Write("RE4F.dat", "SCRIPT_A=UPFLAG,1\r\nSCRIPT_B = UPFLAG,2\r\n");
    form->LoadRealm(4);
    EXPECT_EQ(form->Realm, 4);
    const TGW& gw = *form->GW1;
    // Fields are split at each single blank: "1 2  4 x" gives 1, 2, nothing, 4 and x. Nothing and
    // x both read as 0, and so does the column past the end of the line.
    const std::vector<int> row0 = {1, 2, 0, 4, 0, 0};
    for (int j = 0; j < 6; ++j) EXPECT_EQ(gw.GetMapCell(static_cast<std::uint8_t>(j), 0), row0[j]) << j;
    EXPECT_EQ(gw.GetMapCell(0, 1), 9);
    EXPECT_EQ(gw.GetMapCell(1, 1), -3);
    EXPECT_EQ(gw.GetMapCell(2, 1), 0);
    EXPECT_EQ(gw.GetMapCell(200, 3), 0);
    EXPECT_EQ(gw.GetMapCell(255, 255), 0);
    // An entry counts only with "=" right after its name.
    form->RunEventScript("A");
    form->RunEventScript("B");
    EXPECT_EQ(form->Flag[1], 1);
    EXPECT_EQ(form->Flag[2], 0);
}

TEST_F(StageScript, AMissingRealmKeepsTheMapAndEmptiesTheScripts) {
    Scripts("SCRIPT_A=UPFLAG,1\r\n");
    form->GW1->SetMapCell(5, 6, 33);
    // Neither file of realm 77 exists. The number is taken over all the same and the old map
    // stays, but the script list is emptied, so script A, which would have raised flag 1, is no
    // longer found.
    form->LoadRealm(77);
    EXPECT_EQ(form->Realm, 77);
    EXPECT_EQ(form->GW1->GetMapCell(5, 6), 33);
    EXPECT_EQ(form->RichEdit1->Lines.Count(), 0);
    form->RunEventScript("A");
    EXPECT_EQ(form->Flag[1], 0);
}

// --- Stage lines ---

TEST_F(StageScript, AnEnemyOfType11IsAWaitingPlatformAtThePixelCentre) {
    // Pixel centres are chip * 32 + 16, so 3 and 4 give 112 and 144. Type 11 is stored as type 10
    // with AccelY 1, while the default enemy gets AccelY 0. The fields after the act script are
    // the active count and the speed: 1 and 4 when missing, 0 and 7 in the third line.
    Stage("ENEMY,11,3,4,+X\r\nENEMY\r\nENEMY,1,2,2,-X,0,7,99\r\n");
    ASSERT_EQ(form->EnemyCount, 3);
    const TEnemyRow& e = form->Enemies[0];
    EXPECT_EQ(e.Type, 10);
    EXPECT_EQ(e.X, 112);
    EXPECT_EQ(e.Y, 144);
    EXPECT_EQ(e.EnemyActScript, "+X");
    EXPECT_EQ(e.AccelX, 0);
    EXPECT_EQ(e.AccelY, 1);
    EXPECT_EQ(e.ActiveCount, 1);
    EXPECT_EQ(e.Speed, 4);
    EXPECT_EQ(e.Wait, 0);
    // Every number missing: the defaults.
    const TEnemyRow& d = form->Enemies[1];
    EXPECT_EQ(d.Type, 1);
    EXPECT_EQ(d.X, 16);
    EXPECT_EQ(d.Y, 16);
    EXPECT_EQ(d.EnemyActScript, "");
    EXPECT_EQ(d.ActiveCount, 1);
    EXPECT_EQ(d.Speed, 4);
    EXPECT_EQ(d.AccelY, 0);
    EXPECT_EQ(form->Enemies[2].ActiveCount, 0);
    EXPECT_EQ(form->Enemies[2].Speed, 7);
}

TEST_F(StageScript, AnItemNamesItsPictureOnlyWithEightFieldsAndATakenOneStartsHidden) {
    // The flag has to be set before the load, because an item's visibility is settled while its
    // line is read: with flag 20 set, the fourth row starts at 0 although its line asks for 2.
    form->Flag[20] = 1;
    Stage("ITEM,2,1,2,1,5,ev\r\n"           // seven fields
          "ITEM,2,1,2,1,5,ev,pict\r\n"      // eight
          "ITEM,2,1,2,1,5,ev,pict,more\r\n" // nine
          "ITEM,3,0,0,2,20,,x\r\n"          // F20 is set
          "ITEM\r\n"                        // the defaults
          "ITEM,1,0,0,1,950\r\n");          // a flag outside the table reads 0
    ASSERT_EQ(form->ItemCount, 6);
    const TItemRow& seven = form->Items[0];
    EXPECT_EQ(seven.Kind, 2);
    EXPECT_EQ(seven.X, 48);
    EXPECT_EQ(seven.Y, 80);
    EXPECT_EQ(seven.Visible, 1);
    EXPECT_EQ(seven.FlagNumber, 5);
    EXPECT_EQ(seven.EventName, "ev");
    EXPECT_EQ(seven.PictureName, "");
    // The keyword counts among the eight fields, and the picture name is the last of them. A ninth
    // field makes the loader drop the name.
    EXPECT_EQ(form->Items[1].PictureName, "pict");
    EXPECT_EQ(form->Items[2].PictureName, "");
    EXPECT_EQ(form->Items[3].Visible, 0);
    const TItemRow& d = form->Items[4];
    EXPECT_EQ(d.Kind, 1);
    EXPECT_EQ(d.Visible, 1);
    EXPECT_EQ(d.FlagNumber, 1);
    EXPECT_EQ(form->Items[5].Visible, 1);
}

TEST_F(StageScript, RowsBeyondEachTableAreDropped) {
    struct Case {
        const char* line;
        int limit;
        int TForm1::*count;
    };
    const Case cases[] = {
        {"ENEMY,1,1,1,+X", 30, &TForm1::EnemyCount},
        {"ITEM,1,1,1", 50, &TForm1::ItemCount},
        {"LINE,1,1,2,2", 13, &TForm1::LineCount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string lines;
        // One line more than the table holds, so 31, 51 and 14. A load resets Wind to 0, so the 3
        // read afterwards comes from the line behind the surplus row.
        for (int i = 0; i < c.limit + 1; ++i) lines += std::string(c.line) + "\r\n";
        Stage(lines + "WIND,3\r\n");
        EXPECT_EQ(form->*c.count, c.limit);
        EXPECT_EQ(form->Wind, 3);  // the lines after them are still read
    }
    std::string crystals;
    for (int i = 0; i < 11; ++i) crystals += "CRYSTAL," + std::to_string(i) + ",1,e\r\n";
    Stage(crystals);
    EXPECT_EQ(form->CrystalCount, 10);
    EXPECT_EQ(form->Crystals[9].X, 9 * 32 + 16);
}

TEST_F(StageScript, KeywordsMatchOnlyAsWrittenAndNumbersOnlyAsPlainDecimals) {
    Stage(" ENEMY,1,1,1,+X\r\n"
          "enemy,1,1,1,+X\r\n"
          "ENEMY ,1,1,1,+X\r\n"
          "//ENEMY,1,1,1,+X\r\n"
          "CHARA,1,pic,1,1\r\n"
          "ENEMY,0x3, 2,+5,+X,-2\r\n"
          "GRASSES,no\r\n");
    // Only the sixth line counts. In it a number that is not plain decimal falls back to its
    // default, type 1 and chip 0, while a leading plus or minus is accepted.
    ASSERT_EQ(form->EnemyCount, 1);
    EXPECT_EQ(form->Enemies[0].Type, 1);    // "0x3" is no number
    EXPECT_EQ(form->Enemies[0].X, 16);      // " 2" neither
    EXPECT_EQ(form->Enemies[0].Y, 5 * 32 + 16);
    EXPECT_EQ(form->Enemies[0].ActiveCount, -2);
    EXPECT_FALSE(form->NoGrasses);
}

TEST_F(StageScript, TheStageValuesAreResetThenSetByTheirLines) {
    form->Flag[0] = 5;
    form->NoGrasses = true;
    form->Wind = 9;
    form->DestroyedChip = 44;
    Stage("");
    EXPECT_EQ(form->Flag[0], 0);
    EXPECT_EQ(form->HiddenChip(), 0);
    EXPECT_EQ(form->IceChip(), 127);
    EXPECT_FALSE(form->NoGrasses);
    EXPECT_EQ(form->DestroyChip, 127);
    EXPECT_EQ(form->DestroyedChip, 44);  // kept
    EXPECT_EQ(form->Wind, 0);

    Stage("HIDDEN,12\r\nICEBURN,13\r\nGRASSES,NO\r\nDESTROY,14,15\r\nWIND,-2\r\n");
    EXPECT_EQ(form->HiddenChip(), 12);
    EXPECT_EQ(form->IceChip(), 13);
    EXPECT_TRUE(form->NoGrasses);
    EXPECT_EQ(form->DestroyChip, 14);
    EXPECT_EQ(form->DestroyedChip, 15);
    EXPECT_EQ(form->Wind, -2);
    // A keyword without its number is not the same as no line at all: ICEBURN alone gives 0, where
    // a stage without it has 127, and DESTROY alone overwrites both chips with 127.
    Stage("HIDDEN\r\nICEBURN\r\nDESTROY\r\nWIND,x\r\n");
    EXPECT_EQ(form->HiddenChip(), 0);
    EXPECT_EQ(form->IceChip(), 0);
    EXPECT_EQ(form->DestroyChip, 127);
    EXPECT_EQ(form->DestroyedChip, 127);
    EXPECT_EQ(form->Wind, 0);
    // A stage without its file is empty.
    Stage("ENEMY\r\n");
    form->LoadStage(5);
    EXPECT_EQ(form->EnemyCount, 0);
}

TEST_F(StageScript, ACrystalRecordedOnceIsNotAddedHoweverItsNumbersAreWritten) {
    // A record's name is made of realm, stage, column and row. The numbers are parsed before they
    // are compared, so "07,09" also matches 7-9, and empty fields match 0-0.
    form->CrystalRecord.Add("c10-1001-7-9=OK");
    form->CrystalRecord.Add("c10-1001-0-0=OK");
    Stage("CRYSTAL,7,9,e\r\n"
          "CRYSTAL,07,09,e\r\n"
          "CRYSTAL,,,e\r\n"       // the defaults, 0 and 0
          "CRYSTAL,7,10,found\r\n");
    ASSERT_EQ(form->CrystalCount, 1);
    EXPECT_EQ(form->Crystals[0].X, 7 * 32 + 16);
    EXPECT_EQ(form->Crystals[0].Y, 10 * 32 + 16);
    EXPECT_EQ(form->Crystals[0].State, 1);
    EXPECT_EQ(form->Crystals[0].EventName, "found");
    // Another stage keeps its own records.
    form->Stage = 1002;
    Write("STAD1002.dat", "CRYSTAL,7,9,e\r\n");
    form->LoadStage(1002);
    EXPECT_EQ(form->CrystalCount, 1);
}

TEST_F(StageScript, ALineTakesPixelCentresAndItsDefaultsAndIsDrawnWhereTheViewIs) {
    Stage("LINE\r\nLINE,1,1,5,1,1,255,255,255\r\n");
    ASSERT_EQ(form->LineCount, 2);
    const TLineRow& d = form->Lines[0];
    EXPECT_EQ(d.X1, 16);
    EXPECT_EQ(d.Y2, 16);
    EXPECT_EQ(d.Width, 1);
    EXPECT_EQ(d.Red, 255);
    EXPECT_EQ(d.Green, 255);
    EXPECT_EQ(d.Blue, 255);
    EXPECT_EQ(form->Lines[1].X2, 176);

    form->LineCount = 1;
    form->Lines[0] = form->Lines[1];
    form->ScrollX = 8;
    form->ScrollY = -100;
    form->LookDown = 10;
    form->GW1->Color = 0;
    form->DrawStageLines();
    form->GW1->ComposeFrame();
    const std::uint8_t* s = form->GW1->Screen();
    const std::uint8_t back = form->GW1->BackColorIndex();
    auto at = [&](int x, int y) { return s[static_cast<std::size_t>(y) * 640 + x]; };
    // World row 48 lies at 48 + 100 - 10 on the screen, columns 48..175
    // at 40..167.
    EXPECT_NE(at(100, 138), back);
    EXPECT_NE(at(41, 138), back);
    EXPECT_EQ(at(100, 137), back);
    EXPECT_EQ(at(100, 139), back);
    EXPECT_EQ(at(170, 138), back);
}

TEST_F(StageScript, HugeChipNumbersWrapInsteadOfOverflowing) {
    // In 32 bits 2147483647 * 32 wraps to -32, and adding 16 gives -16; -2147483648 * 32 wraps to
    // 0, which gives 16. The line's ends and width are just as extreme, and drawing it has only to
    // return: no pixels are expected.
    Stage("ENEMY,1,2147483647,-2147483648\r\nLINE,2147483647,0,-2147483648,0,2147483647\r\n");
    ASSERT_EQ(form->EnemyCount, 1);
    EXPECT_EQ(form->Enemies[0].X, -16);
    EXPECT_EQ(form->Enemies[0].Y, 16);
    form->ScrollX = INT_MIN;
    form->DrawStageLines();
    form->GW1->ComposeFrame();
}

// --- EVENT and CLEARSTRING ---

TEST_F(StageScript, EventConditionsCompareTwoFlagsAndIfOnceTestsOne) {
    struct Case {
        const char* line;
        bool runs;
    };
    // Flags 3 and 4 are 2, flag 5 is 1 and flag 6 is 0. IFMORETHANFLG also holds for equal flags,
    // while IFLESSTHANFLG is strict. IFONCE wants exactly 1, so it fails on flag 3, which holds 2.
    const Case cases[] = {
        {"EVENT,IFMORETHANFLG,3,4,S", true},
        {"EVENT,IFLESSTHANFLG,3,4,S", false},
        {"EVENT,IFLESSTHANFLG,5,4,S", true},
        {"EVENT,IFEQUALFLG,3,4,S", true},
        {"EVENT,IFEQUALFLG,3,5,S", false},
        {"EVENT,IFONCE,5,S", true},
        {"EVENT,IFONCE,3,S", false},
        {"EVENT,IFPUSH,5,S", true},
        {"EVENT,IFPUSH,6,S", false},
        {"EVENT,IFNOTPUSH,6,S", true},
        {"EVENT,IFNOTPUSH,,S", true},  // flag 0 by default
        {"CLEARSTRING,RET,S", true},
        {"CLEARSTRING,TURN,S", true},
        {"CLEARSTRING,RETURNS,S", false},
        {"CLEARSTRING,,S", false},
        // Flags outside 0..900: the condition is false.
        {"EVENT,IFPUSH,901,S", false},
        {"EVENT,IFNOTPUSH,901,S", false},
        {"EVENT,IFNOTPUSH,-1,S", false},
        {"EVENT,IFEQUALFLG,3,950,S", false},
        {"EVENT,IFLESSTHANFLG,-5,3,S", false},
        // Unknown or differently written conditions.
        {"EVENT,ifpush,5,S", false},
        {"EVENT,IFCHARA,5,S", false},
        {"EVENT", false},
    };
    Scripts("SCRIPT_S=UPFLAG,10\r\n");
    form->DeviceLines.Clear();
    // CLEARSTRING looks for its text anywhere inside a device line: RET and TURN are both found in
    // RETURN, while RETURNS is longer and is not.
    form->DeviceLines.Add("KEYBOARD");
    form->DeviceLines.Add("RETURN");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        form->Flag[3] = form->Flag[4] = 2;
        form->Flag[5] = 1;
        form->Flag[6] = 0;
        form->Flag[10] = 0;
        Stage(std::string(c.line) + "\r\n");
        EXPECT_EQ(form->Flag[10], c.runs ? 1 : 0);
    }
}

TEST_F(StageScript, AnEventRunsInsideTheLoadAndTheLinesAfterItStillLoad) {
    // The script sees the rows read before it and splits into more fields
    // than the lines around it have.
    Scripts("SCRIPT_S=VANISH,0,SETFLAG,10,7,UPFLAG,10,ITEMHIDE,0,KEYLOCK\r\n");
    Stage("ENEMY,1,1,1,+X\r\n"
          "ITEM,2,3,3\r\n"
          "EVENT,IFNOTPUSH,0,S\r\n"
          "ENEMY,7,2,2,-X\r\n"
          "ITEM,2,4,4\r\n");
    // The script runs in the middle of the load: it stops enemy 0, sets flag 10 to 7 and raises it
    // to 8, hides item 0, and KEYLOCK leaves JumpState at 3. Enemy 1 and item 1 are read later, so
    // it does not touch them.
    EXPECT_EQ(form->Flag[10], 8);
    EXPECT_EQ(form->JumpState, 3);
    ASSERT_EQ(form->EnemyCount, 2);
    EXPECT_EQ(form->Enemies[0].ActiveCount, 0);
    EXPECT_EQ(form->Enemies[1].Type, 7);
    EXPECT_EQ(form->Enemies[1].EnemyActScript, "-X");
    EXPECT_EQ(form->Enemies[1].ActiveCount, 1);
    ASSERT_EQ(form->ItemCount, 2);
    EXPECT_EQ(form->Items[0].Visible, 0);
    EXPECT_EQ(form->Items[1].Visible, 1);
    // The script's eighth token is ITEMHIDE. Were its fields still in the buffer, this short line
    // could take that word as its picture name.
    EXPECT_EQ(form->Items[1].PictureName, "");
    EXPECT_EQ(form->Items[1].X, 4 * 32 + 16);
}

TEST_F(StageScript, BgmLoopsAndNoBgmPlaysEnd3Once) {
    Write("a.mid", testsupport::TinyMidiFile());
    Write("end3.mid", testsupport::TinyMidiFile());
    Stage("BGM,a.mid\r\n");
    ASSERT_EQ(midi.Starts().size(), 1u);
    EXPECT_EQ(ExtractFileName(midi.Starts()[0].source), "a.mid");
    // Finish ends the tune, and the restart is counted only after the message queue has been
    // pumped. BGM starts its file again, which makes 2 starts; the later end of end3.mid adds
    // none, so that count stays at 3.
    midi.Finish();
    testsupport::PumpMessages();
    EXPECT_EQ(midi.Starts().size(), 2u);

    Stage("NOBGM,a.mid\r\n");
    ASSERT_EQ(midi.Starts().size(), 3u);
    EXPECT_EQ(ExtractFileName(midi.Starts()[2].source), "end3.mid");
    midi.Finish();
    testsupport::PumpMessages();
    EXPECT_EQ(midi.Starts().size(), 3u);
    EXPECT_NE(form->MediaPlayer1->Mode(), mpPlaying);
}

// --- Event scripts ---

TEST_F(StageScript, WordsMatchInAnyCaseAndUnknownWordsAreSkippedOneTokenAtATime) {
    struct Case {
        const char* script;
        int flag5;
    };
    // An unknown word costs one token, so its operands are tried as words in turn: in
    // "TALK,9,UPFLAG,5,UPFLAG,5" both TALK and 9 are passed over and the two statements after them
    // still run. Raising and lowering a flag wrap at the ends of int.
    const Case cases[] = {
        {"SETFLAG,5,3,upflag,5", 4},
        {"SetFlag,5,3,DownFlag,5", 2},
        {"FACE,UPFLAG,5", 1},          // FACE is no statement here
        {"TALK,9,UPFLAG,5,UPFLAG,5", 2},
        {"SETFLAG,5,F7", 0},           // "F7" reads as 0
        {"SETFLAG,5, 7", 0},           // so does " 7"
        {"SETFLAG,5,-7,CLEARFLAG,4", -7},
        {"SETFLAG,5,2147483647,UPFLAG,5", INT_MIN},
        {"SETFLAG,5,-2147483648,DOWNFLAG,5", INT_MAX},
        {"SETFLAG,5", 0},              // operands past the end read 0
        {"SETFLAG,5,9,CLEARFLAG,5", 0},
        {"UPFLAG,5,,,UPFLAG,5", 2},    // empty tokens do nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        form->Flag[5] = 0;
        Run(c.script);
        EXPECT_EQ(form->Flag[5], c.flag5);
    }
}

TEST_F(StageScript, OutOfRangeNumbersChangeNothing) {
    form->Enemies[0].ActiveCount = 1;
    form->Items[0].Visible = 1;
    // Row 0 and the last rows, 29 and 49, are watched because a number pulled back into the table
    // would land there. CLEARFLAGS,20,10 has its ends reversed and so clears nothing.
    const auto flags = form->Flag;
    const auto enemies = form->Enemies;
    const auto items = form->Items;
    for (const char* script : {"SETFLAG,901,1", "UPFLAG,-1", "DOWNFLAG,1000", "CLEARFLAG,-5", "IFPUSH,901,X",
                               "VANISH,30", "APPEAR,-1", "ITEMHIDE,50", "ITEMSHOW,-1", "CLEARFLAGS,901,2000",
                               "CLEARFLAGS,20,10"}) {
        SCOPED_TRACE(script);
        Run(script);
        EXPECT_EQ(form->Flag, flags);
        EXPECT_EQ(form->Enemies[29].ActiveCount, enemies[29].ActiveCount);
        EXPECT_EQ(form->Enemies[0].ActiveCount, 1);
        EXPECT_EQ(form->Items[49].Visible, items[49].Visible);
        EXPECT_EQ(form->Items[0].Visible, 1);
    }
}

TEST_F(StageScript, ClearFlagsClearsOnlyItsPartInsideTheTable) {
    form->Flag.fill(3);
    // Both ends belong to the range, and the range is clipped to flags 0 to 900: 899 to 950 clears
    // two flags, -10 to 1 clears two, and 5 to 5 clears one.
    Run("CLEARFLAGS,899,950");
    EXPECT_EQ(form->Flag[898], 3);
    EXPECT_EQ(form->Flag[899], 0);
    EXPECT_EQ(form->Flag[900], 0);
    form->Flag.fill(3);
    Run("CLEARFLAGS,-10,1");
    EXPECT_EQ(form->Flag[0], 0);
    EXPECT_EQ(form->Flag[1], 0);
    EXPECT_EQ(form->Flag[2], 3);
    form->Flag.fill(3);
    Run("CLEARFLAGS,5,5");
    EXPECT_EQ(form->Flag[4], 3);
    EXPECT_EQ(form->Flag[5], 0);
    EXPECT_EQ(form->Flag[6], 3);
}

TEST_F(StageScript, RepaintTakesTheCellModulo256) {
    Run("REPAINT,257,-1,9,REPAINT,3,4,-2");
    EXPECT_EQ(form->GW1->GetMapCell(1, 255), 9);
    EXPECT_EQ(form->GW1->GetMapCell(3, 4), -2);
}

TEST_F(StageScript, WarpIsUnknownHereAndItsNumbersAreSkipped) {
    form->ScrollX = 11;
    form->ScrollY = 12;
    const auto flags = form->Flag;
    Run("WARP,1002,5,8,0");
    EXPECT_EQ(form->Flag, flags);
    EXPECT_EQ(form->Stage, 1001);
    EXPECT_EQ(form->Realm, 10);
    EXPECT_EQ(form->ScrollX, 11);
    EXPECT_EQ(form->ScrollY, 12);
    EXPECT_EQ(form->SubState, 0);
    EXPECT_EQ(form->GW1->Phase(), 0);
    EXPECT_FALSE(form->RealmChangePending);
}

TEST_F(StageScript, MessagesQueueOnePageEachAndTheScriptGoesOn) {
    // MESSAGE only queues its text. The script does not wait for a page to be read, so both texts
    // are there after one call, with SubState 3 and PagerPending left set behind them.
    Run("MESSAGE,first,MESSAGE,second");
    EXPECT_EQ(form->MessageLines.Lines(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(form->SubState, 3);
    EXPECT_TRUE(form->PagerPending);
    form->MessageLines.Clear();
    Run("MESSAGE,ページ,UPFLAG,5");
    EXPECT_EQ(form->MessageLines.Lines(), (std::vector<std::string>{"ページ"}));
    EXPECT_EQ(form->Flag[5], 1);
}

TEST_F(StageScript, AScriptOfThreeCharactersOrFewerDoesNothing) {
    // Not even the split buffer is touched.
    form->SplitFields("a,b,c", ",");
    // T has two characters and U three, so both are ignored and the fields a, b and c stay. V has
    // four, is split into five empty tokens and sets SplitLast to 4, which is the index of the
    // last field and not the number of fields.
    Scripts("SCRIPT_T=,,\r\nSCRIPT_U=,,,\r\nSCRIPT_V=,,,,\r\n");
    form->RunEventScript("T");
    form->RunEventScript("U");
    form->RunEventScript("missing");
    EXPECT_EQ(form->SplitLast, 2);
    EXPECT_EQ(form->SplitBuffer[0], "a");
    form->RunEventScript("V");
    EXPECT_EQ(form->SplitLast, 4);
}

TEST_F(StageScript, ABranchRunsInPlaceOfTheRestOfTheScript) {
    Scripts("SCRIPT_T=IFPUSH,5,B,SETFLAG,11,1\r\n"
            "SCRIPT_O=IFONCE,5,B,SETFLAG,11,1\r\n"
            "SCRIPT_N=IFNOTPUSH,5,B,SETFLAG,11,1\r\n"
            "SCRIPT_B=UPFLAG,12\r\n");
    struct Case {
        const char* script;
        int flag5, flag11, flag12;
    };
    // A taken branch leaves the rest of the script undone: B raises flag 12 and SETFLAG,11,1 is
    // not reached. With flag 5 at 2, IFPUSH branches, but IFONCE does not.
    const Case cases[] = {
        {"T", 0, 1, 0}, {"T", 2, 0, 1}, {"O", 1, 0, 1}, {"O", 2, 1, 0}, {"N", 0, 0, 1}, {"N", 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.script) + " F5=" + std::to_string(c.flag5));
        form->Flag[5] = c.flag5;
        form->Flag[11] = form->Flag[12] = 0;
        form->RunEventScript(c.script);
        EXPECT_EQ(form->Flag[11], c.flag11);
        EXPECT_EQ(form->Flag[12], c.flag12);
    }
}

TEST_F(StageScript, AScriptThatBranchesIntoItselfStopsAtTheBoundAndTheLoadGoesOn) {
    Scripts("SCRIPT_L=UPFLAG,5,IFNOTPUSH,0,L\r\n"
            "SCRIPT_P=UPFLAG,6,IFPUSH,6,Q\r\n"
            "SCRIPT_Q=UPFLAG,7,IFPUSH,7,P\r\n");
    Stage("EVENT,IFNOTPUSH,0,L\r\nENEMY,1,1,1,+X\r\n");
    // Each level raises flag 5 once before it branches, so the flag counts the levels run. P and Q
    // share one bound between them, so there the sum of their two flags is the count.
    EXPECT_EQ(form->Flag[5], TForm1::kScriptNesting);
    EXPECT_EQ(form->EnemyCount, 1);
    // Two scripts that branch into each other.
    form->RunEventScript("P");
    EXPECT_EQ(form->Flag[6] + form->Flag[7], TForm1::kScriptNesting);
}

TEST_F(StageScript, StatementsOnLifeJumpEnemiesAndItems) {
    form->Life() = 2;
    form->MaxLife() = 3;
    form->Enemies[4].ActiveCount = 1;
    form->Items[49].Visible = 2;
    // Life goes from 2 to 3 and the second LIFEGAIN stops at MaxLife; GAUGEGAIN then raises only
    // MaxLife, to 4. LANDING stores its number with the sign turned, 7 as -7. APPEAR adds to the
    // count, so two of them give 2, and SETROUTE writes flag 742.
    Run("LIFEGAIN,LIFEGAIN,GAUGEGAIN,LANDING,7,VANISH,4,APPEAR,29,APPEAR,29,ITEMHIDE,49,ITEMSHOW,3,SETROUTE,6");
    EXPECT_EQ(form->Life(), 3);
    EXPECT_EQ(form->MaxLife(), 4);
    EXPECT_EQ(SoundFiles(), (std::vector<std::string>{"ki.wav"}));
    EXPECT_EQ(form->SpeedY, -7);
    EXPECT_EQ(form->JumpState, 4);
    EXPECT_EQ(form->Enemies[4].ActiveCount, 0);
    EXPECT_EQ(form->Enemies[29].ActiveCount, 2);
    EXPECT_EQ(form->Items[49].Visible, 0);
    EXPECT_EQ(form->Items[3].Visible, 1);
    EXPECT_EQ(form->Flag[742], 6);
    // The state KEYLOCK sets is replaced by that of LANDING, which comes later, so JumpState ends
    // at 4. Turning the sign of -2147483648 wraps back to the same number.
    Run("LIFELOSE,LIFELOSE,KEYLOCK,LANDING,-2147483648");
    EXPECT_EQ(form->Life(), 1);
    EXPECT_EQ(form->JumpState, 4);
    EXPECT_EQ(form->SpeedY, INT_MIN);
}

TEST_F(StageScript, SoundMusicAndTheEnding) {
    Write("a.mid", testsupport::TinyMidiFile());
    Run("PLAYWAVE,door.wav,PLAYMIDI,a.mid");
    EXPECT_EQ(SoundFiles(), (std::vector<std::string>{"door.wav"}));
    ASSERT_EQ(midi.Starts().size(), 1u);
    EXPECT_TRUE(form->MediaPlayer1->Notify);
    EXPECT_EQ(form->MediaPlayer1->Mode(), mpPlaying);
    Run("BGMSTOP");
    EXPECT_NE(form->MediaPlayer1->Mode(), mpPlaying);
    EXPECT_EQ(form->GW1->Phase(), 0);
    Run("GOENDING,UPFLAG,5");
    EXPECT_EQ(form->GW1->Phase(), 5);  // after this frame
    EXPECT_EQ(form->Flag[5], 1);
}

TEST_F(StageScript, CutAndCorruptedFilesLoadWithoutHarm) {
    const std::string stage =
        "ENEMY,11,3,4,+X,1,4\r\nITEM,2,1,2,1,5,ev,pict\r\nCRYSTAL,7,9,e\r\nLINE,1,1,5,1,3,9,9,9\r\n"
        "EVENT,IFNOTPUSH,0,S\r\nCLEARSTRING,RET,S\r\nBGM,a.mid\r\nDESTROY,1,2\r\n";
    const std::string realm = "SCRIPT_S=REPAINT,1,2,3,MESSAGE,m,IFNOTPUSH,0,S,UPFLAG,4\r\n";
    const std::string map = "1 2 3 4 5 6 7 8\r\n9 10 11 12\r\n";
    // Every cut of the three files.
    for (std::size_t n = 0; n <= stage.size(); ++n) {
        Write("m-map10.dat", map.substr(0, n % (map.size() + 1)));
        Scripts(realm.substr(0, n % (realm.size() + 1)));
        Stage(stage.substr(0, n));
        form->DrawStageLines();
    }
    // Bytes of every value, with the separators and keywords mixed in.
    std::uint32_t seed = 12345;
    // The fixed seed gives the same bytes on each run. Bits 16 to 23 are used because the lowest
    // bits of such a generator repeat after short periods.
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return static_cast<std::uint8_t>(seed >> 16);
    };
    const char* words[] = {"ENEMY", "ITEM", "CRYSTAL", "LINE", "EVENT", "IFPUSH", "IFEQUALFLG", "SETFLAG",
                           "CLEARFLAGS", "REPAINT", "IFONCE", "S", ",", "\r\n", "-2147483648", "999999999999"};
    for (int round = 0; round < 60; ++round) {
        std::string text;
        for (int i = 0; i < 200; ++i) {
            const std::uint8_t b = next();
            // 96 of the 256 values pick a word, each of the 16 equally often; the remainder relies
            // on the table having 16 entries. Otherwise the byte comes from a second draw, so it
            // can be any value from 0 to 255.
            if (b < 96)
                text += words[b % 16];
            else
                text += static_cast<char>(next());
        }
        Write("m-map10.dat", text);
        Scripts("SCRIPT_S=" + text.substr(0, 120) + "\r\n" + text);
        Stage(text);
        form->RunEventScript("S");
        form->DrawStageLines();
        EXPECT_LE(form->EnemyCount, 30);
        EXPECT_LE(form->ItemCount, 50);
        EXPECT_LE(form->CrystalCount, 10);
        EXPECT_LE(form->LineCount, 13);
    }
    form->GW1->ComposeFrame();
}

}  // namespace
