/*
 * Supplies map texts that the loader has to refuse, each with the message, line number and
 * optional hint expected for it. The cases start from the default canonical map and break it in
 * one of two ways: with() sets a field to a bad value before the text is made, and replaced()
 * damages the finished text where a keyword or its tabs are at fault. refusalBox() then joins an
 * entry's parts into the full text of the message box. The expected line numbers are written out
 * by hand, so a change to the layout of MapText::str() means going through them again.
 */
#include "map_refusals.h"

namespace maptext
{

// The first line of each expected message in the table; the entry adds the sentence that names the
// fault.
const std::string E = "Error while loading map.\n";

// Makes a default map, lets the function alter it and returns it, so a table entry can state its
// one change in place. The parameter is a plain function pointer, so the lambdas passed here
// cannot capture anything.
MapText with(void (*change)(MapText &))
{
    MapText m;
    change(m);
    return m;
}

// Replaces the first match only and works on its own copy, so the good text can be used again for
// the next entry. The search text must match tabs and line ends exactly, because without a match
// the text comes back unchanged and the map would still be good.
std::string replaced(std::string text, const std::string &from, const std::string &to)
{
    // The first match decides which line is hit when a keyword occurs twice. Speed stands in the
    // header and in the enemy part, so the enemy entries search for it together with its value
    // 1.2, which the header's 0 does not match.
    size_t at = text.find(from);
    if (at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
    return text;
}

MapText threeBlocks()
{
    MapText m;
    m.spawners.resize(3);
    return m;
}

} // namespace maptext

using namespace maptext;

// Lines of the canonical map: 1-7 the header, 8 free, 9-22 the first block
// (16 free), 23 the end; each further block 15 lines later.
std::vector<MapRefusal> mapRefusals()
{
    // The unbroken text that the replaced() entries cut from. Entries made with with() build a map
    // of their own instead.
    const std::string good = MapText().str();
    std::vector<MapRefusal> r = {
        {"time with one tab", replaced(good, "time\t\t", "time\t"), E + "Declaration for 'time' missing or invalid.",
         1},
        {"time capitalised", replaced(good, "time\t\t", "Time\t\t"), E + "Declaration for 'time' missing or invalid.",
         1},
        {"empty file", "", E + "Declaration for 'time' missing or invalid.", 1},
        {"time value of 25 characters", replaced(good, "time\t\t120", "time\t\t1200000000000000000000000"),
         E + "Declaration for 'lives' missing or invalid.", 1},
        {"lives missing", replaced(good, "lives\t\t3\n", ""), E + "Declaration for 'lives' missing or invalid.", 2},
        {"damage missing", replaced(good, "damage", "dmg"), E + "Declaration for 'damage' missing or invalid.", 3},
        {"damage 6", with([](MapText &m) { m.damage = "6"; }).str(),
         E + "Value for 'damage' must be an integer from 0 to 5.", 3},
        {"damage -1", with([](MapText &m) { m.damage = "-1"; }).str(),
         E + "Value for 'damage' must be an integer from 0 to 5.", 3},
        {"accuracy with a blank for its tab", replaced(good, "accuracy\t", "accuracy "),
         E + "Declaration for 'accuracy' missing or invalid.", 4, "Use one tab after 'accuracy', not spaces."},
        {"accuracy 9", with([](MapText &m) { m.accuracy = "9"; }).str(),
         E + "Value for 'accuracy' must be an integer from 0 to 5.", 4},
        {"speed missing", replaced(good, "speed\t\t0\nhoming", "homing"),
         E + "Declaration for 'speed' missing or invalid.", 5},
        {"speed 6", with([](MapText &m) { m.speed = "6"; }).str(),
         E + "Value for 'speed' must be an integer from 0 to 5.", 5},
        {"homing missing", replaced(good, "homing\t\t0\n", "\n"), E + "Declaration for 'homing' missing or invalid.",
         6},
        {"homing -3", with([](MapText &m) { m.homing = "-3"; }).str(),
         E + "Value for 'homing' must be an integer from 0 to 5.", 6},
        {"level missing", replaced(good, "level\t\t0\n", ""), E + "Declaration for 'level' missing or invalid.", 7},
        {"level 10", with([](MapText &m) { m.level = "10"; }).str(),
         E + "Value for 'level' must be an integer from 0 to 9 or -1 for auromatic level.", 7},
        {"level -2", with([](MapText &m) { m.level = "-2"; }).str(),
         E + "Value for 'level' must be an integer from 0 to 9 or -1 for auromatic level.", 7},
        {"start missing", replaced(good, "start\t\t0\n", ""),
         E + "At spawner 1: declaration for 'start' missing or invalid.", 10},
        {"end missing", replaced(good, "end\t\t-1\n", "end\t-1\n"),
         E + "At spawner 1: declaration for 'end' missing or invalid.", 11},
        {"rate missing", replaced(good, "rate\t\t", "Rate\t\t"),
         E + "At spawner 1: declaration for 'rate' missing or invalid.", 12},
        {"rate 0", with([](MapText &m) { m.spawners[0].rate = "0"; }).str(),
         E + "At spawner 1: value for 'rate' must be a float larger than 0.", 12},
        {"rate without a number", with([](MapText &m) { m.spawners[0].rate = "fast"; }).str(),
         E + "At spawner 1: value for 'rate' must be a float larger than 0.", 12},
        {"rate nan", with([](MapText &m) { m.spawners[0].rate = "nan"; }).str(),
         E + "At spawner 1: value for 'rate' must be a float larger than 0.", 12},
        {"raterandom missing", replaced(good, "raterandom\t", "raterandom "),
         E + "At spawner 1: declaration for 'raterandom' missing or invalid.", 13,
         "Use one tab after 'raterandom', not spaces."},
        {"raterandom -1", with([](MapText &m) { m.spawners[0].rateRandom = "-1"; }).str(),
         E + "At spawner 1: value for 'raterandom' must be a float larger than or equal to 0.", 13},
        {"minrate missing", replaced(good, "minrate\t\t", "minrate\t"),
         E + "At spawner 1: declaration for 'minrate' missing or invalid.", 14},
        {"minrate 0", with([](MapText &m) { m.spawners[0].minRate = "0"; }).str(),
         E + "At spawner 1: value for 'minrate' must be a float larger than 0.", 14},
        {"progress missing", replaced(good, "progress\t", "progres\t\t"),
         E + "At spawner 1: declaration for 'progress' missing or invalid.", 15},
        {"type missing", replaced(good, "type\t\t", "type\t"),
         E + "At enemy 1: declaration for 'type' missing or invalid.", 17},
        {"type 8 in the third block",
         [] {
             MapText m = threeBlocks();
             m.spawners[2].type = "8";
             return m.str();
         }(),
         E + "At enemy 3: value for 'type' must be an integer from 0 to 7 or -1 for auromatic type.", 47},
        {"type -2", with([](MapText &m) { m.spawners[0].type = "-2"; }).str(),
         E + "At enemy 1: value for 'type' must be an integer from 0 to 7 or -1 for auromatic type.", 17},
        {"value missing", replaced(good, "value\t\t", "worth\t\t"),
         E + "At enemy 1: declaration for 'value' missing or invalid.", 18},
        {"value -1", with([](MapText &m) { m.spawners[0].value = "-1"; }).str(),
         E + "At enemy 1: value for 'value' must be an integer larger than or equal to 0.", 18},
        {"enemy speed missing", replaced(good, "speed\t\t1.2", "speed\t1.2"),
         E + "At enemy 1: declaration for 'speed' missing or invalid.", 19},
        {"enemy speed 0", with([](MapText &m) { m.spawners[0].speed = "0"; }).str(),
         E + "At enemy 1: value for 'speed' must be a float larger than 0.", 19},
        {"speedrandom missing", replaced(good, "speedrandom\t", "speed random\t"),
         E + "At enemy 1: declaration for 'speedrandom' missing or invalid.", 20},
        {"speedrandom -0.5", with([](MapText &m) { m.spawners[0].speedRandom = "-0.5"; }).str(),
         E + "At enemy 1: value for 'speedrandom' must be a float larger than or equal to 0.", 20},
        {"size missing", replaced(good, "size\t\t", "size\n"),
         E + "At enemy 1: declaration for 'size' missing or invalid.", 21},
        {"size 0", with([](MapText &m) { m.spawners[0].size = "0"; }).str(),
         E + "At enemy 1: value for 'size' must be an integer from 1 to 5.", 21},
        {"size 6", with([](MapText &m) { m.spawners[0].size = "6"; }).str(),
         E + "At enemy 1: value for 'size' must be an integer from 1 to 5.", 21},
        {"health missing", replaced(good, "health\t\t2\n", ""),
         E + "At enemy 1: declaration for 'health' missing or invalid.", 22},
        {"health 0", with([](MapText &m) { m.spawners[0].health = "0"; }).str(),
         E + "At enemy 1: value for 'health' must be an integer larger than 0.", 22},
        {"two blocks and no end line",
         [] {
             MapText m;
             m.spawners.resize(2);
             m.ending = "";
             return m.str();
         }(),
         E + "At spawner 3: declaration for 'start' missing or invalid.", 38},
        // Spaces where the tabs belong are named; other faults of the keyword are not.
        {"time with spaces", replaced(good, "time\t\t", "time   "), E + "Declaration for 'time' missing or invalid.", 1,
         "Use two tabs after 'time', not spaces."},
        {"lives with a tab and a space", replaced(good, "lives\t\t", "lives\t "),
         E + "Declaration for 'lives' missing or invalid.", 2, "Use two tabs after 'lives', not spaces."},
        {"boss rate with a space", replaced(good, "rate\t\t2.5", "rate boss"),
         E + "At spawner 1: declaration for 'rate' missing or invalid.", 12, "Use two tabs after 'rate', not spaces."},
        {"enemy speed with spaces in the third block",
         [] {
             MapText m = threeBlocks();
             m.spawners[0].speed = m.spawners[1].speed = "1.3";
             return replaced(m.str(), "speed\t\t1.2", "speed    1.2");
         }(),
         E + "At enemy 3: declaration for 'speed' missing or invalid.", 49, "Use two tabs after 'speed', not spaces."},
        {"speedrandom written apart", replaced(good, "speedrandom\t", "speed random "),
         E + "At enemy 1: declaration for 'speedrandom' missing or invalid.", 20},
        {"the first of two faults is the one reported", with([](MapText &m) {
                                                            m.damage = "7";
                                                            m.spawners[0].size = "9";
                                                        }).str(),
         E + "Value for 'damage' must be an integer from 0 to 5.", 3},
    };
    return r;
}

// Builds the whole text of the box for one entry, to be compared with what the fake platform
// recorded. The file has to be spelled as the loader prints it, since it goes into the text
// unchanged.
std::string refusalBox(const MapRefusal &r, const std::string &file)
{
    // For the damage 6 entry and a file given as maps/Test.txt, the last line reads
    // maps/Test.txt:3. A hint adds one more line, and without one there is no trailing line break.
    // The brackets around the choice are needed because ?: binds more loosely than +.
    return r.message + "\n" + file + ":" + std::to_string(r.line) + (r.hint.empty() ? "" : "\n" + r.hint);
}
