#include "word_boundaries.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace zd {

namespace {

// The loudness is looked at every 5 ms over 10 ms of sound.
constexpr int kHopMs = 5;
constexpr int kWindowMs = 10;
// Nothing at all louder than this: a recording of silence.
constexpr double kNothingHeardDbfs = -60;
// Sound is this far above the room's quiet…
constexpr double kAboveFloorDb = 12;
// …and no further than this below the loudest moment.
constexpr double kBelowPeakDb = -38;
// A recording's sound starts and ends with at least this much sound in a
// row (a click before the first word is none).
constexpr int kSoundAtEndsMs = 15;
// A pause is at least this long; the shortest a speaker leaves between
// words, and as long as a "t" inside a word.
constexpr int kShortestPauseMs = 20;
// A pause longer than this is no better a word boundary for it.
constexpr int kLongPauseMs = 400;
// At most this many pauses are weighed (the longest); a long recording
// with noise between its words has many.
constexpr int kPausesWeighed = 160;
// The weights of the choice: what a pause chosen as a boundary scores for
// each 100 ms of its length, what a stretch of speech costs for its length
// being unlike its words' (the square of the logarithm of the ratio), and
// what two words in one stretch cost (they are told apart by their letters
// only, less surely than by a pause).
constexpr double kPauseWeight = 1.0;
constexpr double kLengthWeight = 2.0;
constexpr double kSplitCost = 1.5;
// A word as spoken lasts about as long as its letters and this many more
// (its onset and its end).
constexpr double kLettersBesideWord = 0.5;
// Two words told apart by their letters are parted at the quietest moment
// this near the place their letters give.
constexpr int kSplitSearchMs = 80;

struct Pause {
    int begin = 0;  // the first quiet hop
    int end = 0;    // the hop after the last quiet one
    int length() const { return end - begin; }
};

QString numberInWords(int n)
{
    static const char *const units[] = {"zero", "jeden", "dwa", "trzy", "cztery", "pięć", "sześć",
                                        "siedem", "osiem", "dziewięć", "dziesięć", "jedenaście", "dwanaście",
                                        "trzynaście", "czternaście", "piętnaście", "szesnaście", "siedemnaście",
                                        "osiemnaście", "dziewiętnaście"};
    static const char *const tens[] = {"", "", "dwadzieścia", "trzydzieści", "czterdzieści", "pięćdziesiąt",
                                       "sześćdziesiąt", "siedemdziesiąt", "osiemdziesiąt", "dziewięćdziesiąt"};
    if (n < 20)
        return QString::fromUtf8(units[n]);
    if (n < 100)
        return QString::fromUtf8(tens[n / 10]) + (n % 10 ? QLatin1Char(' ') + QString::fromUtf8(units[n % 10]) : QString());
    return {};
}

QString signInWords(QChar sign)
{
    switch (sign.unicode()) {
    case '+': return QStringLiteral("plus");
    case '-': case 0x2212: return QStringLiteral("minus");
    case '=': return QStringLiteral("równa się");
    case 0xD7: case '*': case 0x22C5: return QStringLiteral("razy");
    case ':': case 0xF7: case '/': return QStringLiteral("podzielić przez");
    case '<': return QStringLiteral("mniej niż");
    case '>': return QStringLiteral("więcej niż");
    case '%': return QStringLiteral("procent");
    default: return {};
    }
}

int lettersOf(const QString &text)
{
    return int(std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLetter(); }));
}

}  // namespace

int spokenLetters(const QString &word)
{
    int letters = 0;
    for (qsizetype i = 0; i < word.size();) {
        const QChar c = word.at(i);
        if (c.isDigit()) {
            qsizetype j = i;
            while (j < word.size() && word.at(j).isDigit())
                ++j;
            bool ok = false;
            const int n = word.mid(i, j - i).toInt(&ok);
            const QString said = ok && n < 100 ? numberInWords(n) : QString();
            // A longer number: about a word of six letters a digit.
            letters += said.isEmpty() ? int(j - i) * 6 : lettersOf(said);
            i = j;
            continue;
        }
        letters += c.isLetter() ? 1 : lettersOf(signInWords(c));
        ++i;
    }
    return std::max(1, letters);
}

std::optional<WordTimings> findWordBoundaries(std::span<const qint16> samples, int sampleRate, const QStringList &words)
{
    const int n = int(words.size());
    if (n == 0 || sampleRate <= 0 || samples.empty())
        return std::nullopt;
    const int recordingMs = int(qint64(samples.size()) * 1000 / sampleRate);

    // The loudness of each hop, in dB below full scale.
    const qsizetype hop = std::max<qsizetype>(1, qsizetype(sampleRate) * kHopMs / 1000);
    const qsizetype window = std::max<qsizetype>(1, qsizetype(sampleRate) * kWindowMs / 1000);
    const qsizetype total = qsizetype(samples.size());
    const int hops = int((total + hop - 1) / hop);
    std::vector<double> db(static_cast<std::size_t>(hops));
    for (int h = 0; h < hops; ++h) {
        const qsizetype centre = qsizetype(h) * hop + hop / 2;
        const qsizetype from = std::max<qsizetype>(0, centre - window / 2);
        const qsizetype to = std::min(total, from + window);
        double sum = 0;
        for (qsizetype i = from; i < to; ++i)
            sum += double(samples[std::size_t(i)]) * samples[std::size_t(i)];
        const double meanSquare = sum / double(std::max<qsizetype>(1, to - from)) / (32768.0 * 32768.0);
        db[std::size_t(h)] = 10 * std::log10(meanSquare + 1e-12);
    }
    const double peak = *std::max_element(db.begin(), db.end());
    if (peak < kNothingHeardDbfs)
        return std::nullopt;
    std::vector<double> sorted = db;
    std::nth_element(sorted.begin(), sorted.begin() + hops / 10, sorted.end());
    const double floor = sorted[std::size_t(hops / 10)];
    const double threshold = std::max(floor + kAboveFloorDb, peak + kBelowPeakDb);
    std::vector<bool> sound(static_cast<std::size_t>(hops));
    for (int h = 0; h < hops; ++h)
        sound[std::size_t(h)] = db[std::size_t(h)] >= threshold;

    // The sound from the first run long enough to be sound to the last.
    const int endRun = std::max(1, kSoundAtEndsMs / kHopMs);
    int first = -1, last = -1;
    for (int h = 0, run = 0; h < hops; ++h) {
        run = sound[std::size_t(h)] ? run + 1 : 0;
        if (run >= endRun) {
            if (first < 0)
                first = h - run + 1;
            last = h + 1;
        }
    }
    if (first < 0)
        return std::nullopt;
    // Too short for the words: not even 20 ms each.
    if ((last - first) * kHopMs < n * 20)
        return std::nullopt;

    const auto msOf = [&](int h) { return int(std::min<qint64>(recordingMs, qint64(h) * hop * 1000 / sampleRate)); };
    WordTimings timings;
    timings.recordingMs = recordingMs;
    if (n == 1) {
        timings.words = {{msOf(first), msOf(last)}};
        return timings;
    }

    // The quiet stretches inside the sound.
    std::vector<Pause> pauses;
    for (int h = first; h < last;) {
        if (sound[std::size_t(h)]) {
            ++h;
            continue;
        }
        int e = h;
        while (e < last && !sound[std::size_t(e)])
            ++e;
        if ((e - h) * kHopMs >= kShortestPauseMs)
            pauses.push_back({h, e});
        h = e;
    }
    if (int(pauses.size()) > kPausesWeighed) {
        std::nth_element(pauses.begin(), pauses.begin() + kPausesWeighed, pauses.end(),
                         [](const Pause &a, const Pause &b) { return a.length() > b.length(); });
        pauses.resize(kPausesWeighed);
        std::sort(pauses.begin(), pauses.end(), [](const Pause &a, const Pause &b) { return a.begin < b.begin; });
    }
    const int m = int(pauses.size());

    // The words' expected shares of the speech.
    std::vector<double> weightBefore(std::size_t(n) + 1, 0.0);
    for (int i = 0; i < n; ++i)
        weightBefore[std::size_t(i) + 1] = weightBefore[std::size_t(i)] + spokenLetters(words.at(i)) + kLettersBesideWord;
    const double allWeight = weightBefore[std::size_t(n)];

    // Node 0 is the sound's start, nodes 1 … m the pauses, m + 1 its end.
    const auto onsetAfter = [&](int node) { return node == 0 ? first : pauses[std::size_t(node - 1)].end; };
    const auto offsetBefore = [&](int node) { return node == m + 1 ? last : pauses[std::size_t(node - 1)].begin; };
    std::vector<int> pausedBefore(std::size_t(m) + 1, 0);  // quiet hops of the first k pauses
    for (int k = 0; k < m; ++k)
        pausedBefore[std::size_t(k) + 1] = pausedBefore[std::size_t(k)] + pauses[std::size_t(k)].length();
    const double speech = double(last - first - pausedBefore[std::size_t(m)]);
    // The speech between two nodes, less the pauses not chosen inside it.
    const auto speechBetween = [&](int a, int b) {
        return double(offsetBefore(b) - onsetAfter(a) - (pausedBefore[std::size_t(b - 1)] - pausedBefore[std::size_t(a)]));
    };
    const auto pauseScore = [&](int node) {
        return kPauseWeight * std::min(pauses[std::size_t(node - 1)].length() * kHopMs, kLongPauseMs) / 100.0;
    };

    // best[b][j]: the best choice ending with node b after j words; from
    // the node and word count before.
    constexpr double none = -std::numeric_limits<double>::infinity();
    const int nodes = m + 2;
    std::vector<double> best(std::size_t(nodes) * (n + 1), none);
    std::vector<int> fromNode(best.size(), -1), fromWords(best.size(), -1);
    const auto at = [n](int node, int j) { return std::size_t(node) * std::size_t(n + 1) + std::size_t(j); };
    best[at(0, 0)] = 0;
    for (int b = 1; b < nodes; ++b) {
        const double reward = b <= m ? pauseScore(b) : 0.0;
        for (int a = 0; a < b; ++a) {
            const double d = std::max(1.0, speechBetween(a, b));
            for (int j0 = 0; j0 < n; ++j0) {
                if (best[at(a, j0)] == none)
                    continue;
                for (int j = j0 + 1; j <= n; ++j) {
                    if (b <= m && j == n)
                        break;  // words left for after the pause
                    const double expected = speech * (weightBefore[std::size_t(j)] - weightBefore[std::size_t(j0)]) / allWeight;
                    const double ratio = std::log(d / std::max(1.0, expected));
                    const double score = best[at(a, j0)] + reward - kLengthWeight * ratio * ratio - kSplitCost * (j - j0 - 1);
                    if (score > best[at(b, j)]) {
                        best[at(b, j)] = score;
                        fromNode[at(b, j)] = a;
                        fromWords[at(b, j)] = j0;
                    }
                }
            }
        }
    }

    // The chosen stretches, first first.
    struct Stretch { int onset, offset, firstWord, words; };
    std::vector<Stretch> stretches;
    for (int b = m + 1, j = n; b > 0;) {
        const int a = fromNode[at(b, j)], j0 = fromWords[at(b, j)];
        stretches.push_back({onsetAfter(a), offsetBefore(b), j0, j - j0});
        b = a;
        j = j0;
    }
    std::reverse(stretches.begin(), stretches.end());

    // A stretch of several words is parted where their letters say, moved
    // to a pause nearby or else to the quietest moment nearby.
    const int search = kSplitSearchMs / kHopMs;
    for (const Stretch &s : stretches) {
        int start = s.onset;
        const double span = s.offset - s.onset;
        const double w0 = weightBefore[std::size_t(s.firstWord)];
        const double ws = weightBefore[std::size_t(s.firstWord + s.words)] - w0;
        for (int k = 1; k < s.words; ++k) {
            const int remaining = s.words - k;
            const int lo = start + 1, hi = s.offset - remaining;
            const int guess = std::clamp(s.onset + int(std::lround(span * (weightBefore[std::size_t(s.firstWord + k)] - w0) / ws)), lo, hi);
            int end = guess, next = guess;
            const auto near = std::find_if(pauses.begin(), pauses.end(), [&](const Pause &p) {
                return p.begin >= lo && p.end <= hi && std::abs((p.begin + p.end) / 2 - guess) <= search;
            });
            if (near != pauses.end()) {
                end = near->begin;
                next = near->end;
            } else {
                for (int h = std::max(lo, guess - search); h <= std::min(hi, guess + search); ++h) {
                    if (db[std::size_t(h)] < db[std::size_t(end)])
                        end = next = h;
                }
            }
            timings.words.append({msOf(start), msOf(end)});
            start = next;
        }
        timings.words.append({msOf(start), msOf(s.offset)});
    }
    return timings;
}

}  // namespace zd
