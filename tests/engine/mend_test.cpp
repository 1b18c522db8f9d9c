#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Mend.h"
#include "engine/Switches.h"

namespace {

TEST(EngineMend, OptionDashesAndFormalEndingsAreMended) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        // Dashes before a Latin letter are an option's hyphens.
        {"——keep 옵션", "--keep 옵션"},
        {"–v", "-v"},
        {"—-format", "--format"},
        {"a—–b", "a--b"},
        // So are dashes before a number, but for a range's.
        {"—6 옵션, SHA—256, (–5e)", "-6 옵션, SHA-256, (-5e)"},
        {"1990–2000", "1990–2000"},
        // Other dashes stay as they were read.
        {"가 — 나", "가 — 나"},
        {"끝——", "끝——"},
        {"—\xff", "—\xff"},
        // A syllable ending in ㅁ before the formal ending takes its ㅂ.
        {"나타냄니다.", "나타냅니다."},
        {"씀니까?", "씁니까?"},
        {"임니다", "입니다"},
        // Elsewhere ㅁ stays: a noun before 니 ("김니"), or no ending after it.
        {"김니은", "김니은"},
        {"나타냄", "나타냄"},
        {"합니다", "합니다"},
        // A full stop before a syllable is a speck beside a word.
        {"쪽부터.차례대로.처리합니다.", "쪽부터 차례대로 처리합니다."},
        {".압축할 때 .출력", "압축할 때 출력"},
        {"1.6 판, foo.xz 파일, 다.b", "1.6 판, foo.xz 파일, 다.b"},
        // After a sentence's end it is a full stop whose blank was lost.
        {"합니다.이는 해요.그럼 할까.다음", "합니다.이는 해요.그럼 할까.다음"},
        // A full stop after a clause that goes on is its comma.
        {"사용하면. 새 설정을 취하며.", "사용하면, 새 설정을 취하며,"},
        {"하면... 화면.txt 하면.)", "하면... 화면.txt 하면.)"},
        // 및 inside a word is 밋, or 밌 before an ending of 있다; alone it stays.
        {"커및을 리및 재및다 재및는", "커밋을 리밋 재밌다 재밌는"},
        {"파일 및 폴더, 및", "파일 및 폴더, 및"},
        // A capital I that begins no English word is an l.
        {"Izma 파일, Ic=3 값과 (Ip)", "lzma 파일, lc=3 값과 (lp)"},
        {"If In Is It Icon Illegal I xI ISO", "If In Is It Icon Illegal I xI ISO"},
        {"", ""},
    };
    for (const auto& [read, mended] : cases) {
        EXPECT_EQ(mended, engine::Mended(read)) << read;
    }
}

// A rule switched off must change what it changes back, and only that: a
// switch that did nothing would measure a rule as worth nothing.
TEST(EngineMend, ASwitchedOffRuleLeavesItsCasesAsRead) {
    EXPECT_EQ("nonsense", engine::SwitchOff("mend-ending,,nonsense"));
    EXPECT_FALSE(engine::IsOn(engine::Rule::kMendEnding));
    EXPECT_EQ("나타냄니다. --keep", engine::Mended("나타냄니다. ——keep"));
    EXPECT_EQ("", engine::SwitchOff(""));
    EXPECT_EQ("나타냅니다. --keep", engine::Mended("나타냄니다. ——keep"));
}

}  // namespace
