// tovan's realm and stage loaders on the laid-out sample: the main route's
// stages fill tovan's tables as they fill game's (the same numbers of
// enemies, items and crystals, the same chip rules), and the route's
// events run alike through tovan's event interpreter. The stage only game
// reaches is not loaded here.
#include <gtest/gtest.h>

#include <string>

#include "FormFixture.h"
#include "support/SampleLayout.h"

namespace {

class SampleStages : public tovantest::FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        testsupport::LayOutSample(folder.Path());
        form->Life() = 3;
        form->MaxLife() = 3;
    }
    void Load(int realm, int stage) {
        form->LoadRealm(realm);
        form->Stage = stage;
        form->LoadStage(stage);
    }
};

struct StageCase {
    int stage, realm;
    int enemies, items, crystals;
};

// As game fills them (the playing scene's tests on the sample).
const StageCase kMainRoute[] = {
    {1, 1, 2, 1, 1},
    {2, 1, 6, 0, 1},
    {3, 2, 2, 4, 1},
    {4, 2, 1, 0, 0},
};

TEST_F(SampleStages, TheMainRouteFillsTheTablesAsGameDoes) {
    for (const StageCase& c : kMainRoute) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        Load(c.realm, c.stage);
        EXPECT_EQ(form->Realm, c.realm);
        EXPECT_EQ(form->EnemyCount, c.enemies);
        EXPECT_EQ(form->ItemCount, c.items);
        EXPECT_EQ(form->CrystalCount, c.crystals);
        EXPECT_EQ(form->LineCount, 0);
    }
    EXPECT_TRUE(dialogs.Boxes().empty());
}

TEST_F(SampleStages, ChipRulesItemsAndEnemiesReadAlike) {
    Load(1, 1);
    EXPECT_EQ(form->HiddenChip(), 20);
    EXPECT_EQ(form->Items[0].Kind, 1);
    EXPECT_EQ(form->Items[0].FlagNumber, 101);
    EXPECT_EQ(form->Enemies[0].EnemyActScript, "+X");
    // The start's messages are queued; the flag is set at once.
    EXPECT_EQ(form->Flag[100], 1);
    EXPECT_EQ(form->MessageLines.Count(), 2);
    Load(1, 2);
    EXPECT_EQ(form->IceChip(), 25);
    EXPECT_EQ(form->DestroyChip, 26);
    EXPECT_EQ(form->DestroyedChip, 27);
    EXPECT_EQ(form->Enemies[0].Type, 10);
    EXPECT_EQ(form->Enemies[0].AccelY, 1);
    Load(2, 3);
    EXPECT_TRUE(form->NoGrasses);
    EXPECT_EQ(form->Items[0].PictureName, "ring");
    EXPECT_EQ(form->Items[2].PictureName, "");
    EXPECT_EQ(form->Items[3].Visible, 0);
    Load(2, 4);
    EXPECT_EQ(form->Wind, 1);
    EXPECT_EQ(form->Flag[105], 1);
}

TEST_F(SampleStages, TheRoutesEventsRunAlike) {
    Load(1, 1);
    form->RunEventScript("LANTERN");
    EXPECT_EQ(form->MaxLife(), 4);
    EXPECT_EQ(form->Life(), 4);
    EXPECT_EQ(form->Flag[103], 1);
    form->RunEventScript("LANTERN");
    EXPECT_EQ(form->MaxLife(), 4);
    Load(1, 2);
    EXPECT_EQ(form->GW1->GetMapCell(61, 41), 17);
    form->RunEventScript("LEVER");
    EXPECT_EQ(form->Flag[104], 1);
    EXPECT_EQ(form->GW1->GetMapCell(61, 40), 16);
    EXPECT_EQ(form->GW1->GetMapCell(61, 41), 16);
    Load(2, 3);
    form->RunEventScript("RING");
    EXPECT_EQ(form->Enemies[1].ActiveCount, 0);
    EXPECT_EQ(form->Items[3].Visible, 1);
    EXPECT_EQ(form->Items[1].Visible, 0);
    // The inscription is only a message here: tovan skips the WARP.
    const int stage = form->Stage;
    form->RunEventScript("INSCRIPTION");
    EXPECT_EQ(form->Stage, stage);
    Load(2, 4);
    form->RunEventScript("BACKDOOR");
    EXPECT_EQ(form->Flag[106], 0);
    EXPECT_TRUE(dialogs.Boxes().empty());
}

}  // namespace
