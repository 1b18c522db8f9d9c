#include "engine/HanjaWords.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <string_view>

#include "engine/Confidences.h"
#include "engine/Rank.h"
#include "platform/text.h"

namespace engine {

namespace {

// Fewer characters than this on a line say too little about it (a cell of a
// table, a label). The last line of a paragraph ("努力하였다.") says enough:
// one of 12 let its Hanja go unread. A form's check boxes, which read as
// syllables the Hangul model doubts and as Hanja (口, 圖) the Han model is
// sure of, are taken out of the page before its lines are read.
constexpr size_t kFewestCharacters = 5;

// Whether `next` begins a word after the Hanja `previous`: as the Han model
// read it, which begins a word in between (its boxes' left edges are where
// its characters begin). The Hangul model parts words round Hanja it does
// not know ("被告人 에게").
bool StartsWordAfterHanja(const std::vector<Symbol>& han, const Symbol& previous,
                          const Symbol& next) {
    return std::any_of(han.begin(), han.end(), [&](const Symbol& symbol) {
        return symbol.startsWord && symbol.left > previous.left && symbol.left <= next.right;
    });
}

bool IsDigit(const Symbol& symbol) {
    return symbol.text.size() == 1 &&
           platform::IsAsciiDigit(static_cast<unsigned char>(symbol.text[0]));
}

bool IsSureSyllable(const Symbol& symbol) {
    return IsHangulSyllable(symbol.text) && symbol.confidence >= kDoubtedSyllable;
}

// The syllables that follow a Hanja stem ("團體는", "平等하다", "熱心히"):
// the one-syllable particles and the forms of 하다, 되다 and 이다 that
// begin after the stem. The Hangul model reads them, though often with
// little confidence beside a Hanja it does not know, and the Han model reads
// them as Hanja of its own (하 as 計, 의 as 引).
bool IsParticle(const Symbol& symbol) {
    static constexpr std::string_view kParticles[] = {
        "은", "는", "이", "가", "을", "를", "의", "에", "와", "과", "도",
        "로", "만", "히", "적", "들", "하", "한", "할", "함", "합", "해",
        "했", "되", "된", "될", "됨", "돼", "됐", "인", "일", "임"};
    return std::find(std::begin(kParticles), std::end(kParticles), symbol.text) !=
           std::end(kParticles);
}

// The same, and the first syllables of longer particles and endings ("으로",
// "보다", "부터", "까지", "에서", "하기로"): where an ending the Hangul model
// was sure of may begin.
bool BeginsEnding(const Symbol& symbol) {
    static constexpr std::string_view kBeginnings[] = {"으", "보", "부", "까", "처", "께",
                                                       "마", "서", "기", "게", "고", "며",
                                                       "지", "다", "라", "란"};
    return IsParticle(symbol) || std::find(std::begin(kBeginnings), std::end(kBeginnings),
                                           symbol.text) != std::end(kBeginnings);
}

// Whether the ending or particle `symbols[at]` may stand where it does,
// before `end`: a past stem (했, 됐) goes on with an ending, 합 with 니 or 시,
// 하 and 되 with any syllable, and none ends the word. The Hangul model
// reads a Hanja as one (報 as 했: "情報" read as 情했, "警報를" as 警했를,
// "收斂하여" as 收했하여; 討 as 하: "檢討" as 檢하).
bool GoesOnAsEnding(const std::vector<Symbol>& symbols, size_t at, size_t end) {
    static constexpr std::string_view kAfterPast[] = {"다", "고", "던", "을", "는", "지", "어",
                                                      "으", "기", "음", "습", "나", "며", "겠",
                                                      "었", "더", "죠", "네", "니"};
    static constexpr std::string_view kAfterPolite[] = {"니", "시"};
    const std::string& text = symbols[at].text;
    const bool past = text == "했" || text == "됐";
    const bool stem = text == "하" || text == "되";
    if (!past && !stem && text != "합") {
        return true;
    }
    if (at + 1 >= end || !IsHangulSyllable(symbols[at + 1].text)) {
        return false;
    }
    const std::string& next = symbols[at + 1].text;
    auto among = [&next](const auto& list) {
        return std::find(std::begin(list), std::end(list), next) != std::end(list);
    };
    return stem || (past ? among(kAfterPast) : among(kAfterPolite));
}

bool IsEndingSyllable(const Symbol& symbol) {
    static constexpr std::string_view kSyllables[] = {
        "하", "했", "되", "됐", "였", "었", "았", "여", "어", "아", "다", "며", "고", "서", "니",
        "습", "는", "은", "을", "를", "의", "에", "로", "과", "와", "만", "한", "할", "함", "된",
        "될", "됨", "이", "가", "게", "기", "지", "야", "도", "으", "인", "임", "라", "면"};
    return std::find(std::begin(kSyllables), std::end(kSyllables), symbol.text) !=
           std::end(kSyllables);
}

// A mark that may end a word after its syllables: a full stop, a comma, a
// closing quote or parenthesis.
bool IsClosingMark(const Symbol& symbol) {
    return symbol.text.size() == 1 &&
           std::string_view(".,;:!?)]'\"").find(symbol.text[0]) != std::string_view::npos;
}

// How far apart, in the line's pixels, characters stand: the median step from
// a syllable the Hangul model is sure of to the next in the same word (a
// syllable's box is loose, but where both are sure their left edges are
// not); the syllables' height where there are too few such steps.
int Pitch(const std::vector<Symbol>& symbols) {
    std::vector<int> steps;
    for (size_t i = 1; i < symbols.size(); ++i) {
        if (!symbols[i].startsWord && IsSureSyllable(symbols[i]) &&
            IsSureSyllable(symbols[i - 1]) && symbols[i].left > symbols[i - 1].left) {
            steps.push_back(symbols[i].left - symbols[i - 1].left);
        }
    }
    return steps.size() >= 3 ? Rank(std::move(steps), 0.5) : SyllableHeight(symbols);
}

}  // namespace

bool MayHoldHanjaWords(const std::vector<Symbol>& hangul) {
    // The syllables, and the other characters of words with a syllable
    // ("Ｌ…뮤으로" for "上昇으로"), but for the marks that close a word.
    size_t characters = 0;
    std::array<size_t, std::size(kHanjaLineShares)> below{};
    for (size_t first = 0; first < hangul.size();) {
        const size_t end = WordEnd(hangul, first);
        const bool hasSyllable = std::any_of(
            hangul.begin() + static_cast<long>(first), hangul.begin() + static_cast<long>(end),
            [](const Symbol& symbol) { return IsHangulSyllable(symbol.text); });
        for (size_t i = first; hasSyllable && i < end; ++i) {
            if (IsClosingMark(hangul[i])) {
                continue;
            }
            ++characters;
            for (size_t k = 0; k < below.size(); ++k) {
                below[k] += hangul[i].confidence < kHanjaLineShares[k].below ? 1 : 0;
            }
        }
        first = end;
    }
    if (characters < kFewestCharacters) {
        return false;
    }
    for (size_t i = 0; i < below.size(); ++i) {
        if (static_cast<float>(below[i]) >=
            kHanjaLineShares[i].share * static_cast<float>(characters)) {
            return true;
        }
    }
    return false;
}

std::vector<Symbol> WithHanjaWords(const std::vector<Symbol>& hangul,
                                   const std::vector<Symbol>& han) {
    const int pitch = Pitch(hangul);
    if (pitch <= 0) {
        return hangul;
    }
    // What stands in parentheses ("결과(結果)를", "農村(농촌)의", "第3條(定義)")
    // is the parentheses' reading's to take (Recognizer::ReadHanja) or a
    // reading in Hangul: a word is weighed up to its opening parenthesis,
    // and what follows stays.
    std::vector<Symbol> merged;
    // A line in mixed script has words whose Hanja the Han model is
    // certain of; a Korean line the Hangul model doubted throughout (off a
    // bad fax) may read as a few Hanja it is fairly sure of, and stays.
    bool certain = false;
    for (size_t first = 0; first < hangul.size();) {
        const size_t end = WordEnd(hangul, first);
        // The word's Hangul end, before any parenthesis: the syllables the
        // Hangul model was sure of from a particle or an ending on (a Hanja
        // it does not know may read as a syllable it is sure of, "年" as
        // "쑤"), the marks after them, and the particles before them whatever
        // its confidence.
        const size_t open = static_cast<size_t>(
            std::find_if(hangul.begin() + static_cast<long>(first),
                         hangul.begin() + static_cast<long>(end),
                         [](const Symbol& symbol) { return symbol.text == "("; }) -
            hangul.begin());
        size_t sure = open;
        while (sure > first && IsClosingMark(hangul[sure - 1])) {
            --sure;
        }
        size_t from = sure;
        while (from > first && IsSureSyllable(hangul[from - 1])) {
            --from;
        }
        while (from < sure && !(BeginsEnding(hangul[from]) && GoesOnAsEnding(hangul, from, sure))) {
            ++from;
        }
        sure = from < sure ? from : open;
        while (sure > first + 1 && IsParticle(hangul[sure - 1]) &&
               GoesOnAsEnding(hangul, sure - 1, open)) {
            --sure;
        }
        // An ending of two syllables or more stays whatever the Hangul
        // model's confidence in it (하였다 beside a Hanja it does not know,
        // which the Han model reads as 計單), as the particles do.
        size_t ending = sure;
        while (ending > first && IsClosingMark(hangul[ending - 1])) {
            --ending;
        }
        size_t tail = ending;
        while (tail > first + 1 && IsEndingSyllable(hangul[tail - 1])) {
            --tail;
        }
        while (tail < ending &&
               !(BeginsEnding(hangul[tail]) && GoesOnAsEnding(hangul, tail, open))) {
            ++tail;
        }
        if (ending - tail >= 2) {
            sure = tail;
        }
        auto keep = [&] {
            const size_t at = merged.size();
            merged.insert(merged.end(), hangul.begin() + static_cast<long>(first),
                          hangul.begin() + static_cast<long>(end));
            if (at > 0 && IsHanja(merged[at - 1].text)) {
                merged[at].startsWord = StartsWordAfterHanja(han, merged[at - 1], merged[at]);
            }
        };
        if (sure == first) {
            keep();
            first = end;
            continue;
        }
        // The doubted part [first, sure): where it lies, and how many
        // characters wide it is.
        int left = hangul[first].left, right = hangul[first].right;
        for (size_t i = first; i < sure; ++i) {
            left = std::min(left, hangul[i].left);
            right = std::max(right, hangul[i].right);
        }
        if (sure < end) {
            right = std::min(right, hangul[sure].left);
        }
        // A word read as its particle alone, over a box two characters wide
        // or more ("數는" as 는 over both, "統一은" as 은): the stem stands in
        // the box but for its last character, and the particle stays.
        const Symbol& last = hangul[sure - 1];
        const int lastWide =
            static_cast<int>(std::lround(static_cast<double>(last.right - last.left) / pitch));
        const bool particleOverStem =
            sure == first + 1 && sure == open && IsParticle(last) && lastWide >= 2;
        if (particleOverStem) {
            right = last.right - (last.right - last.left) / lastWide;
            sure = first;
        }
        // The part begins half a character before its first box, or as far
        // as a character before it where the word before ends earlier: the
        // Hangul model may read a word's first Hanja as nothing ("獻身" as
        // 트 over 身 alone).
        int before = left - pitch / 2;
        if (first > 0 && hangul[first - 1].right < before) {
            before = std::max(left - pitch, hangul[first - 1].right);
        }
        auto inPart = [&](const Symbol& symbol) {
            return symbol.left >= before && symbol.left < right;
        };
        const auto start = std::find_if(han.begin(), han.end(), inPart);
        if (start != han.end()) {
            left = std::min(left, start->left);
        }
        const int wide =
            std::max(1, static_cast<int>(std::lround(static_cast<double>(right - left) / pitch)));
        const auto syllables = std::count_if(
            hangul.begin() + static_cast<long>(first), hangul.begin() + static_cast<long>(sure),
            [](const Symbol& symbol) { return IsHangulSyllable(symbol.text); });
        // The Han model's Hanja there: from its first character that begins
        // in the doubted part on, while they are Hanja, as many as the part is
        // wide, as it read beginning there or as the Hangul model read
        // syllables there, whichever is most, when it is sure of them. The
        // characters come in order, but the boxes of either model may begin a
        // character early or late, and the Hangul model's may cover part of
        // one or be narrower than its ink (two Hanja read as 압몰, 53 pixels
        // at a pitch of 37). A character of the Han model's that begins in
        // the part's last quarter of a character is not counted: it is most
        // often its reading of the particle after the part (를 as 時 in
        // "義務時를").
        const int count = std::max(
            {wide, static_cast<int>(syllables),
             static_cast<int>(std::count_if(han.begin(), han.end(), [&](const Symbol& symbol) {
                 return inPart(symbol) && symbol.left < right - pitch / 4;
             }))});
        // Digits among them stay ("第3條", "第12條"): the Hangul model reads
        // the Hanja round them as marks. So do digits before them that the
        // Hangul model read too ("2年" as 2쑤), which take a place of the
        // part's width.
        std::vector<Symbol> hanja;
        int hanjaCount = 0, leadingDigits = 0;
        for (auto at = start; at != han.end() && hanjaCount + leadingDigits < count &&
                              at->confidence >= kLeastHanjaInWord;
             ++at) {
            const bool digit = IsDigit(*at);
            const size_t offset = static_cast<size_t>(at - start);
            const bool ownDigit = digit && hanjaCount == 0 && offset < sure - first &&
                                  hangul[first + offset].text == at->text;
            if (!IsHanja(at->text) && !(digit && (hanjaCount > 0 || ownDigit))) {
                break;
            }
            hanja.push_back(*at);
            hanjaCount += digit ? 0 : 1;
            leadingDigits += ownDigit ? 1 : 0;
        }
        while (!hanja.empty() && !IsHanja(hanja.back().text)) {
            hanja.pop_back();
        }
        float sum = 0, hanLeast = 100;
        bool dashes = true;
        for (const Symbol& symbol : hanja) {
            sum += symbol.confidence;
            hanLeast = std::min(hanLeast, symbol.confidence);
            dashes = dashes && (symbol.text == "一" || !IsHanja(symbol.text));
        }
        if (!hanja.empty() && sum < kSureHanjaInWord * static_cast<float>(hanja.size())) {
            hanja.clear();
        }
        // The Hanja take the first characters of the doubted part; what the
        // Hangul model read beyond them stays. As many as the part is wide
        // take all of it, since a box may reach past the part's end (깔 over
        // 411-503 of a part ending at 448).
        const int boundary = static_cast<int>(hanja.size()) >= wide
                                 ? std::numeric_limits<int>::max()
                                 : left + (right - left) * static_cast<int>(hanja.size()) / wide;
        float hangulLeast = particleOverStem ? last.confidence : 100;
        bool doubted = particleOverStem && !IsSureSyllable(last);
        size_t replaced = first;
        while (replaced < sure && CentreOf(hangul[replaced]) < boundary) {
            hangulLeast = std::min(hangulLeast, hangul[replaced].confidence);
            doubted = doubted || !IsSureSyllable(hangul[replaced]);
            ++replaced;
        }
        // Taken where the Hangul model doubted what it read (a syllable it
        // was not sure of, or a mark) and either read some of it with
        // little confidence or the Han model is certain; never a row of 一
        // (a dash, read by the Han model as "one"), nor a lone Hanja for a
        // part two characters wide or more (a Korean word the Hangul model
        // misread, where the Han model found one character it knows).
        const bool taken = !hanja.empty() && doubted && !dashes &&
                           (hangulLeast < kHanjaDoubt || hanLeast >= kCertainHanja) &&
                           !(hanja.size() == 1 && wide > 1);
        if (!taken) {
            keep();
            first = end;
            continue;
        }
        certain = certain || sum >= kCertainHanjaWord * static_cast<float>(hanja.size());
        for (Symbol& symbol : hanja) {
            symbol.text = InKoreanForms(symbol.text);
            symbol.startsWord = false;
            symbol.startsLine = false;
            symbol.startsParagraph = false;
            symbol.wordConfidence = hangul[first].wordConfidence;
        }
        hanja.front().startsWord = !merged.empty() && IsHanja(merged.back().text)
                                       ? StartsWordAfterHanja(han, merged.back(), hanja.front())
                                       : hangul[first].startsWord;
        hanja.front().startsLine = hangul[first].startsLine;
        hanja.front().startsParagraph = hangul[first].startsParagraph;
        merged.insert(merged.end(), hanja.begin(), hanja.end());
        const size_t kept = merged.size();
        merged.insert(merged.end(), hangul.begin() + static_cast<long>(replaced),
                      hangul.begin() + static_cast<long>(end));
        if (kept < merged.size()) {
            merged[kept].startsWord = false;
            merged[kept].startsLine = false;
            merged[kept].startsParagraph = false;
        }
        first = end;
    }
    return certain ? merged : hangul;
}

}  // namespace engine
