// The route of the sample holds together: the committed scripts and the
// rooms the generator draws agree. Every door, memo and search entry lies
// on a chip of its kind; every place the player arrives at (the start, a
// door's or a warp's target, a MOVE) is open with a floor under it, inside
// the target stage's room; every stage object lies in its room on an open
// chip; every event named exists in the realm file of its stage.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "sample/tool/Outputs.h"
#include "sample/tool/Realms.h"

namespace fs = std::filesystem;

namespace {

// Climbs three levels from this source file, from tests/sample to the project root, so the tests
// read the committed data in the source tree. Moving this file to another depth breaks the path.
fs::path DataFolder() { return fs::path(__FILE__).parent_path().parent_path().parent_path() / "sample" / "data"; }

// Keeps empty fields: "a,,b" gives "a", "" and "b", and an empty string gives one empty field. The
// result therefore has at least one element, which lets callers read f[0] without a check.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::size_t at = 0;
    for (;;) {
        const std::size_t next = s.find(sep, at);
        out.push_back(s.substr(at, next == std::string::npos ? std::string::npos : next - at));
        if (next == std::string::npos) return out;
        at = next + 1;
    }
}

// Reads in binary so that line ends arrive unchanged on every platform. A file that cannot be
// opened gives an empty list and no error, so callers need their own check that something was
// read.
std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> out;
    for (auto& l : Split(bytes, '\n')) {
        // The carriage return goes first, so a blank line of a CRLF file is empty by the time the
        // next check drops it.
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (!l.empty() && l.rfind("//", 0) != 0) out.push_back(l);
    }
    return out;
}

fs::path Shared(const std::string& name) { return DataFolder() / "shared" / name; }

// Returns null when no room belongs to the stage. Callers that go on to use the room assert on
// this first.
const sample::Room* RoomOf(int stage) {
    for (const auto& r : sample::Rooms())
        if (r.stage == stage) return &r;
    return nullptr;
}

// The far edges are exclusive: a room with origin 10 and rows 20 letters long holds x from 10 to
// 29. The width comes from the first row, so a room needs at least one row and rows of equal
// length.
bool InRoom(const sample::Room& r, int x, int y) {
    return x >= r.originX && y >= r.originY && x < r.originX + static_cast<int>(r.rows[0].size()) &&
           y < r.originY + static_cast<int>(r.rows.size());
}

// Two lookups: position to chip number, then chip number to type. The tests below compare types,
// so a room may be redrawn with another chip of the same type without failing them.
int TypeAt(int realm, int x, int y) { return sample::ChipType(sample::RealmChip(realm, x, y)); }

// Where the player stands at chip (x, y): not in a wall or on a spike,
// room for the head above, a floor below.
void ExpectStandingPlace(int stage, int x, int y, const std::string& what) {
    SCOPED_TRACE(what + " stage " + std::to_string(stage) + " at " + std::to_string(x) + "," + std::to_string(y));
    const sample::Room* room = RoomOf(stage);
    // An ASSERT in a helper leaves only the helper. It protects the dereferences below, while the
    // calling test carries on with its next entry.
    ASSERT_NE(room, nullptr);
    EXPECT_TRUE(InRoom(*room, x, y));
    const int here = TypeAt(room->realm, x, y);
    // Type 2 is what the door test expects under a door, so arriving on a door chip is allowed.
    EXPECT_TRUE(here == 0 || here == 2 || here == 9) << here;
    // Head and floor are strict: exactly type 0 above and exactly type 1 below. y grows downwards,
    // so y + 1 is the floor.
    EXPECT_EQ(TypeAt(room->realm, x, y - 1), 0);
    EXPECT_EQ(TypeAt(room->realm, x, y + 1), 1);
}

// Maps each name to its value, cut at the first '=', so a value may itself contain '='. If a name
// occurs twice, the later line wins.
std::map<std::string, std::string> Entries(int realm) {
    std::map<std::string, std::string> out;
    for (const auto& l : Lines(Shared("RE" + std::to_string(realm) + "F.dat"))) {
        const std::size_t eq = l.find('=');
        out[l.substr(0, eq)] = l.substr(eq + 1);
    }
    return out;
}

std::map<std::string, std::string> Constants(const std::string& file) {
    std::map<std::string, std::string> out;
    for (const auto& l : Lines(Shared(file))) out[l.substr(0, l.find('='))] = l.substr(l.find('=') + 1);
    return out;
}

// The stage whose room holds chip (x, y) of a realm.
int StageAt(int realm, int x, int y) {
    // The first matching room wins. The 0 returned for a chip outside the rooms means "no stage",
    // so no room may use stage number 0.
    for (const auto& r : sample::Rooms())
        if (r.realm == realm && InRoom(r, x, y)) return r.stage;
    return 0;
}

TEST(SampleRoute, TheStartIsAStandingPlaceOfItsStage) {
    auto c = Constants("initial.dat");
    // A missing key reads as an empty string, on which std::stoi throws, so an absent constant
    // fails the test.
    const int stage = std::stoi(c["STAGE"]), realm = std::stoi(c["REALM"]);
    ASSERT_NE(RoomOf(stage), nullptr);
    EXPECT_EQ(RoomOf(stage)->realm, realm);
    ExpectStandingPlace(stage, std::stoi(c["X"]), std::stoi(c["Y"]), "start");
    // The stage number is what follows the first six characters of the key.
    for (const auto& [name, value] : Constants("assign.dat")) EXPECT_NE(RoomOf(std::stoi(name.substr(6))), nullptr);
}

TEST(SampleRoute, DoorsMemosAndSearchesLieOnTheirChipsAndLeadToStandingPlaces) {
    int doors = 0, memos = 0, searches = 0;
    for (int realm : {1, 2}) {
        for (const auto& [name, value] : Entries(realm)) {
            SCOPED_TRACE(name);
            const bool door = name.rfind("DOOR", 0) == 0, memo = name.rfind("MEMO", 0) == 0,
                       search = name.rfind("SEARCH", 0) == 0;
            if (!door && !memo && !search) continue;
            // The position is part of the name: "SEARCH12_9" loses its six-letter prefix and
            // splits into x 12 and y 9. DOOR and MEMO lose four letters.
            const auto xy = Split(name.substr(door ? 4 : memo ? 4 : 6), '_');
            const int x = std::stoi(xy[0]), y = std::stoi(xy[1]);
            ASSERT_NE(StageAt(realm, x, y), 0) << "outside every room";
            const int type = TypeAt(realm, x, y);
            if (door) {
                ++doors;
                EXPECT_EQ(type, 2);
                const auto f = Split(value, ',');
                const int target = std::stoi(f[3]);
                // Only 1 to 299 names a target realm; other values keep the door in its own realm.
                // In realm 2, a field of 1 leads to realm 1, while 0 or 300 stays in realm 2.
                const int toRealm = (target >= 1 && target <= 299) ? target : realm;
                ASSERT_NE(RoomOf(std::stoi(f[0])), nullptr);
                EXPECT_EQ(RoomOf(std::stoi(f[0]))->realm, toRealm);
                ExpectStandingPlace(std::stoi(f[0]), std::stoi(f[1]), std::stoi(f[2]), name);
            }
            if (memo) {
                ++memos;
                EXPECT_EQ(type, 4);
                // Read from the chip above where the player stands.
                EXPECT_EQ(TypeAt(realm, x, y + 2), 1);
            }
            if (search) {
                ++searches;
                // Unlike a memo, a search place is at the player's own height: not a wall, with
                // the floor directly below it.
                EXPECT_NE(type, 1);
                EXPECT_EQ(TypeAt(realm, x, y + 1), 1);
            }
        }
    }
    // The loops above pass without checking anything if a realm file is missing or its names
    // change. These minimum counts turn that into a failure.
    EXPECT_GE(doors, 5);
    EXPECT_GE(memos, 2);
    EXPECT_GE(searches, 8);
}

TEST(SampleRoute, WarpsMovesAndRepaintsStayInsideTheRooms) {
    int warps = 0, moves = 0, repaints = 0;
    for (int realm : {1, 2}) {
        for (const auto& [name, value] : Entries(realm)) {
            if (name.rfind("SCRIPT_", 0) != 0) continue;
            SCOPED_TRACE(name);
            // A script is one flat list of commands and arguments. The loop compares every token
            // with the command names and finds arguments by their distance from the match.
            const auto t = Split(value, ',');
            for (std::size_t i = 0; i < t.size(); ++i) {
                if (t[i] == "WARP") {
                    ++warps;
                    // The order is stage, x, y, target realm. Reading the furthest argument with
                    // at() throws on a cut-off script, which makes the plain [i + 2] and [i + 3]
                    // below valid.
                    const int stage = std::stoi(t.at(i + 1)), target = std::stoi(t.at(i + 4));
                    ASSERT_NE(RoomOf(stage), nullptr);
                    EXPECT_EQ(RoomOf(stage)->realm, (target >= 1 && target <= 299) ? target : realm);
                    ExpectStandingPlace(stage, std::stoi(t[i + 2]), std::stoi(t[i + 3]), name);
                }
                if (t[i] == "MOVE") {
                    ++moves;
                    const int x = std::stoi(t.at(i + 1)), y = std::stoi(t.at(i + 2));
                    // MOVE names no stage, so it is looked up from the position. Outside the rooms
                    // that gives 0, and the null check in ExpectStandingPlace reports it.
                    ExpectStandingPlace(StageAt(realm, x, y), x, y, name);
                }
                if (t[i] == "REPAINT") {
                    ++repaints;
                    const int x = std::stoi(t.at(i + 1)), y = std::stoi(t.at(i + 2));
                    EXPECT_NE(StageAt(realm, x, y), 0);
                    // The third argument is the new chip, which must be of the open type, so a
                    // repaint in these scripts cannot wall the player in.
                    EXPECT_EQ(sample::ChipType(std::stoi(t.at(i + 3))), 0);
                }
            }
        }
    }
    EXPECT_GE(warps, 1);
    EXPECT_GE(moves, 1);
    EXPECT_GE(repaints, 2);
}

TEST(SampleRoute, StageObjectsLieInTheirRoomsAndNameEventsOfTheirRealm) {
    for (const auto& room : sample::Rooms()) {
        const int stage = room.stage;
        SCOPED_TRACE("stage " + std::to_string(stage));
        const auto entries = Entries(room.realm);
        // Stage files name an event without the prefix that its entry carries in the realm file:
        // event "A" needs the entry "SCRIPT_A".
        auto hasScript = [&](const std::string& event) { return entries.count("SCRIPT_" + event) > 0; };
        const auto lines = Lines(Shared("STAD" + std::to_string(stage) + ".dat"));
        ASSERT_FALSE(lines.empty());
        for (const auto& line : lines) {
            SCOPED_TRACE(line);
            const auto f = Split(line, ',');
            // Takes the index of the x field and expects y right after it. The index differs by
            // kind: 1 for CRYSTAL, 2 for ENEMY and ITEM, 3 for CHARA.
            auto place = [&](std::size_t xi) {
                const int x = std::stoi(f.at(xi)), y = std::stoi(f.at(xi + 1));
                EXPECT_TRUE(InRoom(room, x, y));
                EXPECT_NE(TypeAt(room.realm, x, y), 1);
            };
            if (f[0] == "ENEMY" || f[0] == "ITEM" || f[0] == "CRYSTAL") place(f[0] == "CRYSTAL" ? 1 : 2);
            if (f[0] == "CHARA") place(3);
            // The event of an ITEM is optional, so it is checked only when a seventh field is
            // present.
            if (f[0] == "ITEM" && f.size() > 6) {
                EXPECT_TRUE(hasScript(f[6])) << f[6];
            }
            if (f[0] == "CRYSTAL") {
                EXPECT_TRUE(hasScript(f[3])) << f[3];
            }
            if (f[0] == "CHARA") {
                EXPECT_TRUE(hasScript(f[10])) << f[10];
            }
            if (f[0] == "EVENT") {
                EXPECT_TRUE(hasScript(f.back())) << f.back();
            }
            if (f[0] == "CLEARSTRING") {
                EXPECT_TRUE(hasScript(f[2])) << f[2];
            }
            if (f[0] == "HIDDEN") {
                EXPECT_EQ(sample::ChipType(std::stoi(f[1])), 1);
            }
            if (f[0] == "ICEBURN") {
                const int chip = std::stoi(f[1]);
                EXPECT_EQ(sample::ChipType(chip), 1);
                // The chip must also occur in this room's drawing; a number of the right type that
                // the room never uses fails.
                bool used = false;
                for (std::size_t y = 0; y < room.rows.size(); ++y)
                    for (std::size_t x = 0; x < room.rows[0].size(); ++x)
                        used |= sample::ChipOfLetter(room.rows[y][x]) == chip;
                EXPECT_TRUE(used);
            }
            // Only the three-field form is checked here: the first chip is solid and the second
            // open.
            if (f[0] == "DESTROY" && f.size() == 3) {
                EXPECT_EQ(sample::ChipType(std::stoi(f[1])), 1);
                EXPECT_EQ(sample::ChipType(std::stoi(f[2])), 0);
            }
        }
    }
}

TEST(SampleRoute, RoomsAreClosedAndTheMapOutsideIsRock) {
    for (const auto& room : sample::Rooms()) {
        SCOPED_TRACE(room.stage);
        const int w = static_cast<int>(room.rows[0].size()), h = static_cast<int>(room.rows.size());
        for (int x = 0; x < w; ++x) {
            // Both edges are inclusive positions: with origin 10 and width 20 the walls are
            // columns 10 and 29. One open border chip fails the test.
            EXPECT_EQ(TypeAt(room.realm, room.originX + x, room.originY), 1);
            EXPECT_EQ(TypeAt(room.realm, room.originX + x, room.originY + h - 1), 1);
        }
        for (int y = 0; y < h; ++y) {
            EXPECT_EQ(TypeAt(room.realm, room.originX, room.originY + y), 1);
            EXPECT_EQ(TypeAt(room.realm, room.originX + w - 1, room.originY + y), 1);
        }
        for (const auto& row : room.rows)
            for (char c : row) EXPECT_GE(sample::ChipOfLetter(c), 16) << c;
    }
    // Samples one corner of each realm's map, outside the rooms. The two realms are filled with
    // different chips, so the numbers differ.
    EXPECT_EQ(sample::RealmChip(1, 0, 0), 17);
    EXPECT_EQ(sample::RealmChip(2, 255, 255), 30);
}

}  // namespace
