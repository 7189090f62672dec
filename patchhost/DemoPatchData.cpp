/*
 * Builds the tables for the six demo pages, five of them from fixed channel and bus lists with the
 * routing worked out from each row's number. Each page function returns a new PageContent and
 * keeps no state between calls. Pages about the same channels or buses share one list, so a name
 * reads the same on each. Rows are filled before the summary, because countPatched() compares
 * cells with the `notPatched` mark; a cell left empty would count as patched.
 */
#include "patchhost/DemoPatchData.h"

#include <array>

const QString notPatched = QStringLiteral("—");
const QString switchedOff = QStringLiteral("OFF");
const QString switchedOn = QStringLiteral("ON");

namespace {

constexpr int inputChannels = 32;

// Indexed by channel number less one. A name too few would still compile and leave a null pointer
// at the end, so the list has to keep pace with `inputChannels`.
const std::array<const char*, inputChannels> channelNames = {
    "Kick In",    "Kick Out",   "Snare Top", "Snare Bot", "Hi-Hat", "Tom 1", "Tom 2",  "Floor Tom",
    "OH L",       "OH R",       "Bass DI",   "Bass Mic",  "Gtr 1",  "Gtr 2", "Ac Gtr", "Keys L",
    "Keys R",     "Synth L",    "Synth R",   "Lead Vox",  "BV 1",   "BV 2",  "BV 3",   "MC",
    "Playback L", "Playback R", "Click",     "Talkback",  "Amb L",  "Amb R", "Spare",  "Spare"};

struct OutputBus {
    const char* channel;
    const char* name;
};

// The positions matter as much as the names: 0-15 are the mixes, 16 and 17 the stereo bus, 18 mono
// and 19-23 the matrices, and the output pages choose ports and inserts by these numbers.
// Reordering the list means changing those tests.
const std::array<OutputBus, 24> outputBuses = {
    {{"MIX 1", "Drum Fill"},     {"MIX 2", "Bass Wedge"},   {"MIX 3", "Gtr Wedge"},
     {"MIX 4", "Keys Wedge"},    {"MIX 5", "Vox Wedge 1"},  {"MIX 6", "Vox Wedge 2"},
     {"MIX 7", "IEM 1 L"},       {"MIX 8", "IEM 1 R"},      {"MIX 9", "IEM 2 L"},
     {"MIX 10", "IEM 2 R"},      {"MIX 11", "Side Fill L"}, {"MIX 12", "Side Fill R"},
     {"MIX 13", "FX 1 Send"},    {"MIX 14", "FX 2 Send"},   {"MIX 15", "Sub Aux"},
     {"MIX 16", "Spare"},        {"STEREO L", "Main L"},    {"STEREO R", "Main R"},
     {"MONO", "Centre"},         {"MATRIX 1", "Delay L"},   {"MATRIX 2", "Delay R"},
     {"MATRIX 3", "Front Fill"}, {"MATRIX 4", "Record"},    {"MATRIX 5", "Spare"}}};

QString channel(int n)
{
    return QStringLiteral("CH %1").arg(n);
}

QString name(int n)
{
    // `n` runs from 1 to 32 and is not checked; 1 gives "Kick In".
    return QString::fromUtf8(channelNames[n - 1]);
}

// Channels 1-24 and 28-30 come from the stage box, the playback and click from card slot 1.
QString inputPort(int n)
{
    if (n <= 24)
        return QStringLiteral("AD %1").arg(n);
    // Slot numbers start again at 1, so channel 25 is SLOT 1-1 and channel 27 is SLOT 1-3.
    if (n <= 27)
        return QStringLiteral("SLOT 1-%1").arg(n - 24);
    // Stage box numbers carry on after the three slot channels: channel 28 follows AD 24 as AD 25,
    // and channel 30 is AD 27. Channels 31 and 32 are left unpatched.
    if (n <= 30)
        return QStringLiteral("AD %1").arg(n - 3);
    return notPatched;
}

bool phantomPowered(int n)
{
    // The cases are channel numbers tied to `channelNames` by hand, so moving a name there means
    // moving its case.
    switch (n) {
    case 5:  // Hi-Hat
    case 9:  // OH L
    case 10: // OH R
    case 11: // Bass DI
    case 15: // Ac Gtr
    case 29: // Amb L
    case 30: // Amb R
        return true;
    default:
        return false;
    }
}

int countPatched(const std::vector<QStringList>& rows, int column)
{
    int patched = 0;
    for (const QStringList& row : rows) {
        if (row.at(column) != notPatched)
            ++patched;
    }
    return patched;
}

} // namespace

PageContent inputPatchContent()
{
    PageContent page{QStringLiteral("INPUT PATCH"), {}, {"CH", "NAME", "INPUT PORT", "+48V"}, {}};
    for (int n = 1; n <= inputChannels; ++n)
        page.rows.push_back(
            {channel(n), name(n), inputPort(n), phantomPowered(n) ? switchedOn : switchedOff});
    // Column 2 is the input port: 30 of the 32 channels are patched, all but 31 and 32.
    page.summary = QStringLiteral("%1 input channels, %2 patched")
                       .arg(inputChannels)
                       .arg(countPatched(page.rows, 2));
    page.selectedRow = 0;
    return page;
}

PageContent outputPatchContent()
{
    PageContent page{QStringLiteral("OUTPUT PATCH"), {}, {"OUTPUT", "NAME", "OUTPUT PORT"}, {}};
    for (int i = 0; i < int(outputBuses.size()); ++i) {
        // Spare outputs are found by name, at MIX 16 and MATRIX 5, but keep their place in the
        // numbering: MIX 15 is OMNI 15, STEREO L (position 16) is DA 1 and MATRIX 4 (position 22)
        // is DA 7. That gives 22 of 24 outputs patched.
        const bool spare = QLatin1String(outputBuses[i].name) == QLatin1String("Spare");
        page.rows.push_back({QString::fromUtf8(outputBuses[i].channel),
                             QString::fromUtf8(outputBuses[i].name),
                             spare    ? notPatched
                             : i < 16 ? QStringLiteral("OMNI %1").arg(i + 1)
                                      : QStringLiteral("DA %1").arg(i - 15)});
    }
    page.summary = QStringLiteral("%1 outputs, %2 patched")
                       .arg(page.rows.size())
                       .arg(countPatched(page.rows, 2));
    page.selectedRow = 16;
    return page;
}

PageContent inputInsertContent()
{
    PageContent page{QStringLiteral("INPUT INSERT PATCH"),
                     {},
                     {"CH", "NAME", "INSERT OUT", "INSERT IN", "INSERT"},
                     {}};
    // Outboard compressors on card slot 2 for kick, snare, bass and lead vocal; the rack's
    // de-esser on the backing vocals.
    int slotPair = 0;
    for (int n = 1; n <= inputChannels; ++n) {
        QString out = notPatched;
        QString in = notPatched;
        if (n == 1 || n == 3 || n == 11 || n == 20) {
            // Counts the inserts, not the channels: 1, 3, 11 and 20 get SLOT 2-1 to SLOT 2-4.
            ++slotPair;
            out = in = QStringLiteral("SLOT 2-%1").arg(slotPair);
        } else if (n >= 21 && n <= 23) {
            out = QStringLiteral("RACK 5-%1 IN").arg(n - 20);
            in = QStringLiteral("RACK 5-%1 OUT").arg(n - 20);
        }
        // `out` and `in` are set together, so looking at `out` is enough. Four slot and three rack
        // inserts make 7 of 32.
        page.rows.push_back(
            {channel(n), name(n), out, in, out == notPatched ? switchedOff : switchedOn});
    }
    page.summary = QStringLiteral("%1 of %2 channels with an insert")
                       .arg(countPatched(page.rows, 2))
                       .arg(inputChannels);
    page.selectedRow = 2;
    return page;
}

PageContent outputInsertContent()
{
    PageContent page{QStringLiteral("OUTPUT INSERT PATCH"),
                     {},
                     {"OUTPUT", "NAME", "INSERT OUT", "INSERT IN", "INSERT"},
                     {}};
    // A graphic EQ of the rack on every wedge and on the main bus; the delays go through the
    // system processor on card slot 3.
    int rack = 0;
    for (int i = 0; i < int(outputBuses.size()); ++i) {
        QString out = notPatched;
        QString in = notPatched;
        if (i < 6 || i == 16 || i == 17) {
            // Runs on over the gap between the groups: MIX 1-6 take GEQ 1-6, and STEREO L and R
            // take GEQ 7 and 8. With the two delays that makes 10 of 24 outputs.
            ++rack;
            out = QStringLiteral("GEQ %1 IN").arg(rack);
            in = QStringLiteral("GEQ %1 OUT").arg(rack);
        } else if (i == 19 || i == 20) {
            out = in = QStringLiteral("SLOT 3-%1").arg(i - 18);
        }
        page.rows.push_back({QString::fromUtf8(outputBuses[i].channel),
                             QString::fromUtf8(outputBuses[i].name), out, in,
                             out == notPatched ? switchedOff : switchedOn});
    }
    page.summary = QStringLiteral("%1 of %2 outputs with an insert")
                       .arg(countPatched(page.rows, 2))
                       .arg(page.rows.size());
    page.selectedRow = 16;
    return page;
}

PageContent directOutContent()
{
    PageContent page{
        QStringLiteral("DIRECT OUT PATCH"), {}, {"CH", "NAME", "DIRECT OUT", "POINT", "LEVEL"}, {}};
    // Every used channel feeds the multitrack recorder on card slot 4 before the EQ; the
    // vocals are also sent to the broadcast truck after the fader.
    for (int n = 1; n <= inputChannels; ++n) {
        // Channels 31 and 32 by number, not by name as on the output page, so renaming them has no
        // effect here.
        const bool spare = n > 30;
        const bool broadcast = n >= 20 && n <= 24;
        page.rows.push_back({channel(n), name(n),
                             spare ? notPatched : QStringLiteral("SLOT 4-%1").arg(n),
                             spare       ? notPatched
                             : broadcast ? QStringLiteral("POST FADER")
                                         : QStringLiteral("PRE EQ"),
                             spare ? notPatched : QStringLiteral("0.0 dB")});
    }
    page.summary = QStringLiteral("%1 direct outs to the recorder").arg(countPatched(page.rows, 2));
    page.selectedRow = 0;
    return page;
}

PageContent patchListContent()
{
    PageContent page{QStringLiteral("PATCH LIST"),
                     QStringLiteral("Stored patches; the selected one is in use"),
                     {"NO.", "TITLE", "COMMENT", "PROTECT"},
                     {{"000", "Initial Data", "Factory patch, one to one", switchedOn},
                      {"001", "Rehearsal", "Band only, no playback", switchedOff},
                      {"002", "Main Show", "Full band, IEM and wedges", switchedOff},
                      {"003", "Main Show + Guest", "Guest vocal on CH 31", switchedOff},
                      {"004", "Broadcast Split", "Vocals post fader to the truck", switchedOn},
                      {"005", "Multitrack 32", "All inputs to SLOT 4", switchedOff},
                      {"006", "Acoustic Set", "Ac Gtr, keys and vocals", switchedOff},
                      {"007", "Support Act", "Channels 25-32 only", switchedOff},
                      {"008", "Festival Stage B", "Changeover patch", switchedOff},
                      {"009", "Conference", "Lectern and radio mics", switchedOn},
                      {"010", "Soundcheck Virtual", "Playback from SLOT 4", switchedOff},
                      {"011", "Backup", "Copy of 002", switchedOn}}};
    // The summary says the selected patch is in use, so this picks "Main Show". Row and patch
    // number agree because the list starts at 000.
    page.selectedRow = 2;
    return page;
}
