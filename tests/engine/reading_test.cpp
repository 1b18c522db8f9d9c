// Whole pages read as people bring them: the order of columns and lines,
// light text on dark, sizes from title to footnote, fax pages, and the time
// and memory a blank page takes.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "TestImages.h"
#include "engine/Document.h"
#include "engine/ImageInput.h"
#include "engine/KorvexOCR.h"
#include "support/Child.h"
#include "support/TempDir.h"

namespace {

using testimages::CharacterErrorRate;
using testimages::DrawnPage;
using testimages::TextBlock;
using testsupport::TempDir;

// Sentences of the kind a manual holds, short enough for half a page's width.
const std::vector<std::string> kProse = {
    "이 프로그램은 그림 속의 글자를 읽어 냅니다",   "읽은 글은 그림 옆에 텍스트 파일로 저장됩니다",
    "설정 파일은 사용자의 홈 폴더에 있습니다",      "네트워크 연결이 끊어지면 다시 시도합니다",
    "문서의 첫 쪽부터 차례대로 처리합니다",         "오류가 생기면 기록 파일에 남겨 둡니다",
    "새 버전에서는 속도가 두 배 빨라졌습니다",      "글꼴이 작으면 그림을 크게 키워서 읽습니다",
    "표와 그림은 글자로 읽지 않고 건너뜁니다",      "작업이 끝나면 결과를 화면에 보여 줍니다",
    "여러 파일을 한꺼번에 고를 수도 있습니다",      "저장하기 전에 내용을 한 번 더 확인하세요",
    "복사한 글은 다른 프로그램에 붙일 수 있습니다", "인쇄할 때는 종이 크기를 먼저 고릅니다",
    "도움말은 메뉴의 마지막 항목에 있습니다",       "PDF 문서도 쪽마다 그림으로 바꾸어 읽습니다",
};

std::vector<std::string> Slice(size_t first, size_t count) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < count; ++i) {
        lines.push_back(kProse[(first + i) % kProse.size()]);
    }
    return lines;
}

std::string Joined(const std::vector<std::vector<std::string>>& blocks) {
    std::string text;
    for (const auto& block : blocks) {
        for (const std::string& line : block) {
            text += line + "\n";
        }
    }
    return text;
}

DrawnPage PageOfSize(int width, int height) {
    DrawnPage page;
    page.width = width;
    page.height = height;
    return page;
}

std::string Read(const std::string& path) {
    std::string text;
    EXPECT_EQ(engine::kSuccess, engine::RecognizeDocument(path, text)) << path;
    return text;
}

// The lines of `text` that hold anything but blanks, and whether an empty
// line comes between two of them.
std::vector<std::string> LinesOf(const std::string& text, bool& emptyBetween) {
    std::vector<std::string> lines;
    emptyBetween = false;
    bool empty = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end;
        const std::string line = text.substr(start, end - start);
        if (line.find_first_not_of(' ') == std::string::npos) {
            empty = true;
        } else {
            emptyBetween = emptyBetween || (empty && !lines.empty());
            empty = false;
            lines.push_back(line);
        }
        start = end + 1;
    }
    return lines;
}

// A form-like page whose three lines repeat to the bottom, 33-pixel
// NanumBarunGothic at a pitch of 1.25, with Latin words the English model
// reads again (such a page once crashed the engine inside Tesseract).
TEST(EngineReading, AnA4PageOfLinesRepeatingInACycleIsReadInOrder) {
    TempDir dir;
    const std::vector<std::string> cycle = {"FROM 절 안의 함수가 return 값을 돌려줍니다",
                                            "서버 주소 192.168.0.1 에 연결합니다",
                                            "설정 파일은 사용자의 홈 폴더에 있습니다"};
    TextBlock block{{}, 200, 200, 33, 1.25, "NanumBarunGothic"};
    for (int i = 0; i < 75; ++i) {
        block.lines.push_back(cycle[i % 3]);
    }
    DrawnPage page;
    page.blocks = {block};
    testimages::WriteDrawnPage(dir / "form.png", page);
    const std::string text = Read(dir / "form.png");
    bool emptyBetween = false;
    EXPECT_EQ(75u, LinesOf(text, emptyBetween).size()) << text;
    EXPECT_FALSE(emptyBetween) << text;
    EXPECT_LT(CharacterErrorRate(Joined({block.lines}), text), 0.03) << text;
}

// Technical prose: names joined by underscores, which hang below a line of
// Hangul and capitals with white between them and the letters, option names
// and words of Latin letters before Korean endings. The underscores stay in
// their line, never a line of dashes of their own.
TEST(EngineReading, NamesAndOptionsInsideKoreanTextAreRead) {
    TempDir dir;
    const std::vector<std::string> lines = {"환경 변수 XZ_DEFAULTS 와 XZ_OPT 를 차례로 읽습니다",
                                            "--keep 옵션을 주면 원본 파일을 지우지 않습니다",
                                            "MAX_PATH 값보다 긴 경로는 URI로 바꾸어 씁니다"};
    DrawnPage page = PageOfSize(1654, 600);
    page.blocks = {{lines, 100, 100, 30, 1.6, "NanumGothic"}};
    testimages::WriteDrawnPage(dir / "names.png", page);
    const std::string text = Read(dir / "names.png");
    bool emptyBetween = false;
    EXPECT_EQ(3u, LinesOf(text, emptyBetween).size()) << text;
    const std::vector<std::string> words = testimages::Words(text);
    for (const char* name : {"XZ_DEFAULTS", "XZ_OPT", "MAX_PATH"}) {
        EXPECT_NE(std::find(words.begin(), words.end(), name), words.end()) << name << "\n" << text;
    }
    EXPECT_LT(CharacterErrorRate(Joined({lines}), text), 0.1) << text;
}

// A lower-case word of letters no taller than an x ("xz") read apart from
// its line keeps its case, in small print of two faces.
TEST(EngineReading, LowerCaseWordsBesideKoreanStayLowerCase) {
    TempDir dir;
    const std::vector<std::string> lines = {"압축을 풀 때는 xz 명령을 씁니다",
                                            "예를 들면, xz -9 로 압축한 파일은",
                                            "압축한 .xz 파일은 xz 명령으로 풉니다"};
    DrawnPage page = PageOfSize(1654, 600);
    page.blocks = {{lines, 100, 100, 16, 2.0, "NanumGothic"},
                   {lines, 100, 300, 16, 2.0, "NanumMyeongjo"}};
    testimages::WriteDrawnPage(dir / "lower.png", page);
    const std::string text = Read(dir / "lower.png");
    const std::vector<std::string> words = testimages::Words(text);
    auto holding = [&](const char* letters) {
        return std::count_if(words.begin(), words.end(), [&](const std::string& word) {
            return word.find(letters) != std::string::npos;
        });
    };
    EXPECT_EQ(0, holding("XZ")) << text;
    EXPECT_GE(holding("xz"), 6) << text;
}

// Two columns whose lines stand side by side at the same heights, under a
// heading that spans both: the heading, the left column, then the right.
TEST(EngineReading, TwoColumnsAreReadLeftColumnFirst) {
    TempDir dir;
    const std::vector<std::string> heading = {"두 단으로 짠 안내문"};
    const std::vector<std::string> left = Slice(0, 12);
    const std::vector<std::string> right = Slice(12, 12);
    DrawnPage page;
    page.blocks = {
        {heading, 800, 200, 60, 1.6}, {left, 150, 400, 34, 1.6}, {right, 1300, 400, 34, 1.6}};
    testimages::WriteDrawnPage(dir / "columns.png", page);
    const std::string text = Read(dir / "columns.png");
    EXPECT_LT(CharacterErrorRate(Joined({heading, left, right}), text), 0.04) << text;
}

// A table drawn with rules and scanned a degree askew, one cell merged over
// two rows: read row by row, each row one line with its cells from left to
// right, the merged cell on its first row, the rules not read.
TEST(EngineReading, ARuledTableScannedAskewIsReadRowByRow) {
    TempDir dir;
    const std::vector<std::vector<std::string>> rows = {
        {"번호", "성명", "부서", "비고"},  {"1", "김민서", "총무팀", "출장 중"},
        {"2", "이도현", "인사팀", "휴가"}, {"3", "박지우", "재무팀", "교육 이수"},
        {"4", "최예린", "", "신규 채용"},  {"5", "정하준", "영업팀", "완료"}};
    const int lefts[] = {200, 420, 900, 1380}, right = 2200, top = 500, height = 110;
    DrawnPage page;
    page.degrees = 1;
    const int bottom = top + static_cast<int>(rows.size()) * height;
    for (size_t r = 0; r <= rows.size(); ++r) {
        const int y = top + static_cast<int>(r) * height;
        // The third column's cells of the fourth and fifth rows are one.
        if (r == 4) {
            page.fills.push_back({lefts[0], y, lefts[2] - lefts[0], 3, 0});
            page.fills.push_back({lefts[3], y, right - lefts[3], 3, 0});
        } else {
            page.fills.push_back({lefts[0], y, right - lefts[0] + 3, 3, 0});
        }
    }
    for (int x : {lefts[0], lefts[1], lefts[2], lefts[3], right}) {
        page.fills.push_back({x, top, 3, bottom - top + 3, 0});
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < rows[r].size(); ++c) {
            if (rows[r][c].empty()) {
                continue;
            }
            const int merged = r == 3 && c == 2 ? height / 2 : 0;
            page.blocks.push_back({{rows[r][c]},
                                   lefts[c] + 30,
                                   top + static_cast<int>(r) * height + 35 + merged,
                                   40});
        }
    }
    testimages::WriteDrawnPage(dir / "table.png", page);
    const std::string text = Read(dir / "table.png");
    std::vector<std::string> lines;
    for (const auto& row : rows) {
        std::string line;
        for (const std::string& cell : row) {
            line += cell.empty() ? "" : cell + " ";
        }
        lines.push_back(line);
    }
    EXPECT_LT(CharacterErrorRate(Joined({lines}), text), 0.04) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(rows.size())) << text;
}

// Text on both sides of a wide gap, line for line at the same heights: a
// receipt's items and prices and a form's labels and answers are read row
// by row; a slide's two lists of points side by side, each as wide as the
// other, stay two columns.
TEST(EngineReading, EntriesSideBySideAreReadAsRowsOnlyWhereTheyPair) {
    struct Case {
        const char* what;
        std::vector<std::string> left, right;
        int rightAt;
        bool rows;
    };
    const std::vector<Case> cases = {
        {"receipt",
         {"유기농 우유", "통밀 식빵", "아메리카노 두 잔", "계란 한 판", "생수", "합계"},
         {"1개 13,200원", "2개 14,500원", "2개 19,000원", "1개 17,800원", "3개 11,100원",
          "75,600원"},
         1500,
         true},
        {"form",
         {"신청인 성명", "휴대 전화 번호", "우편물 받을 주소", "소속 부서 이름", "교육 신청 사유"},
         {"김민서", "010-2345-6789", "서울특별시 종로구 세종대로 12", "총무팀",
          "업무에 필요한 교육을 받으려고 합니다"},
         900,
         true},
        {"slide",
         {"화면을 크게 보여 줍니다", "글자를 빠르게 읽습니다", "결과를 파일로 남깁니다",
          "여러 쪽을 한꺼번에 읽습니다"},
         {"설치가 간단합니다", "설정을 바꿀 수 있습니다", "도움말이 들어 있습니다",
          "오류를 기록으로 남깁니다"},
         1300,
         false},
    };
    for (const Case& c : cases) {
        TempDir dir;
        DrawnPage page;
        page.blocks = {{c.left, 200, 400, 40, 1.8}, {c.right, c.rightAt, 400, 40, 1.8}};
        testimages::WriteDrawnPage(dir / "page.png", page);
        const std::string text = Read(dir / "page.png");
        std::string expected;
        if (c.rows) {
            for (size_t k = 0; k < c.left.size(); ++k) {
                expected += c.left[k] + " " + c.right[k] + "\n";
            }
        } else {
            expected = Joined({c.left, c.right});
        }
        EXPECT_LT(CharacterErrorRate(expected, text), 0.05) << c.what << "\n" << text;
    }
}

// A form's row of choices, each after a check box about as high as its
// text: empty ones drawn as frames, the chosen one filled. The recogniser
// read the frames and the filled square as syllables of junk (디, 뿔) or
// as o and O; they are taken out and the row reads as its words.
TEST(EngineReading, AFormsCheckBoxesAreNotReadAsLetters) {
    TempDir dir;
    DrawnPage page = PageOfSize(1500, 320);
    const int top = 120, side = 34;
    const std::vector<std::string> words = {"오전", "오후", "방문"};
    page.blocks = {{{"구분"}, 80, top, 36, 1.6}};
    for (size_t i = 0; i < words.size(); ++i) {
        const int x = 330 + static_cast<int>(i) * 300;
        if (i == 1) {
            page.fills.push_back({x, top + 2, side, side, 0});
        } else {
            page.fills.insert(page.fills.end(), {{x, top + 2, side, 3, 0},
                                                 {x, top + side - 1, side, 3, 0},
                                                 {x, top + 2, 3, side, 0},
                                                 {x + side - 3, top + 2, 3, side, 0}});
        }
        page.blocks.push_back({{words[i]}, x + side + 10, top, 36, 1.6});
    }
    testimages::WriteDrawnPage(dir / "form.png", page);
    const std::string text = Read(dir / "form.png");
    EXPECT_LT(CharacterErrorRate("구분 오전 오후 방문", text), 0.01) << text;
}

// A slide's two boxes side by side, each a list whose items stand level with
// the other's (the second's short, as a receipt's prices are), drawn with
// rounded corners whose arcs the ink threshold breaks (four sides that do
// not meet) and a square bullet before each item: read box by box, not as
// rows across the gutter, and the bullets not at all.
TEST(EngineReading, ASlidesBoxesAreReadOneAfterTheOtherWithoutTheirBullets) {
    TempDir dir;
    const std::vector<std::string> left = {"화면을 크게 보여 줍니다", "글자를 빠르게 읽습니다",
                                           "결과를 파일로 남깁니다"};
    const std::vector<std::string> right = {"쉬운 설치", "설정 변경", "도움말"};
    DrawnPage page = PageOfSize(1920, 1080);
    for (const int x : {80, 1000}) {
        // The sides stop eight pixels short of each corner.
        page.fills.push_back({x + 8, 240, 824, 3, 0x999999});
        page.fills.push_back({x + 8, 647, 824, 3, 0x999999});
        page.fills.push_back({x, 248, 3, 391, 0x999999});
        page.fills.push_back({x + 837, 248, 3, 391, 0x999999});
        for (const int y : {330, 400, 470}) {
            page.fills.push_back({x + 60, y + 12, 12, 12, 0x222222});
        }
    }
    page.blocks = {{left, 170, 330, 34, 2.06}, {right, 1090, 330, 34, 2.06}};
    testimages::WriteDrawnPage(dir / "slide.png", page);
    const std::string text = Read(dir / "slide.png");
    EXPECT_LT(CharacterErrorRate(Joined({left, right}), text), 0.04) << text;
}

// A slide: a light title bar with dark text, a dark body with light text,
// and an orange box with white text.
TEST(EngineReading, LightTextOnDarkAndColouredBackgroundsIsRead) {
    TempDir dir;
    const std::vector<std::string> title = {"발표 자료의 제목"};
    const std::vector<std::string> body = Slice(3, 4);
    const std::vector<std::string> boxed = Slice(9, 2);
    DrawnPage page = PageOfSize(1920, 1080);
    page.fills = {{0, 0, 1920, 190, 0xe5e5e5},
                  {0, 190, 1920, 890, 0x16213e},
                  {100, 760, 1200, 220, 0xe07020}};
    page.blocks = {{title, 120, 60, 70, 1.6, "NanumGothic", 0x202020},
                   {body, 120, 260, 44, 1.8, "NanumGothic", 0xf5f0d0},
                   {boxed, 150, 800, 44, 1.8, "NanumGothic", 0xffffff}};
    testimages::WriteDrawnPage(dir / "slide.png", page);
    const std::string text = Read(dir / "slide.png");
    EXPECT_LT(CharacterErrorRate(Joined({title, body, boxed}), text), 0.04) << text;

    // A banner: a title in bold strokes so large and close that most of
    // the ground round a stroke is stroke, over a white panel whose corners
    // are to stay white.
    const std::vector<std::string> headline = {"여름 특별 할인 행사"};
    const std::vector<std::string> offer = {"모든 상품 최대 50% 할인"};
    const std::vector<std::string> panel = Slice(5, 1);
    DrawnPage banner = PageOfSize(1800, 660);
    banner.fills = {{0, 0, 1800, 660, 0x2a3c8c}, {40, 380, 1720, 250, 0xfafafa}};
    banner.blocks = {{headline, 60, 50, 110, 1.6, "NanumGothic", 0xffffff, true},
                     {offer, 64, 230, 56, 1.6, "NanumGothic", 0xffe680},
                     {panel, 80, 420, 40, 1.6, "NanumGothic", 0x141414}};
    testimages::WriteDrawnPage(dir / "banner.png", banner);
    const std::string read = Read(dir / "banner.png");
    EXPECT_LT(CharacterErrorRate(Joined({headline, offer, panel}), read), 0.03) << read;
}

// A web page as a screen shows it: white words crowded on a dark menu bar, a
// grey byline and footer lighter than the ink threshold once levelled, two
// columns of articles, and the footer, under the left one alone, ruled off
// by a light grey rule: read after both columns.
TEST(EngineReading, AScreenshotsMenuGreyTextAndRuledFooterAreReadInTheirPlaces) {
    TempDir dir;
    const std::vector<std::string> menu = {"스포츠 포토 오피니언 문화 경제 뉴스"};
    const std::vector<std::string> byline = {"김민서 기자 입력 2024.03.15"};
    // Articles' lines wrapped to their columns, each about as long as it.
    std::vector<std::string> left, right;
    for (size_t i = 0; i < 8; i += 2) {
        left.push_back(Slice(i, 1)[0] + " " + Slice(i + 1, 1)[0]);
        right.push_back(Slice(i + 8, 1)[0] + " " + Slice(i + 9, 1)[0]);
    }
    const std::vector<std::string> footer = {"서울시 중구 세종대로 16 대표전화 02-822-9496"};
    DrawnPage page = PageOfSize(1700, 640);
    page.fills = {{0, 60, 1700, 44, 0x1f3f77}, {0, 520, 1700, 1, 0xcccccc}};
    page.blocks = {{menu, 30, 72, 17, 1.6, "NanumGothic", 0xffffff},
                   {byline, 30, 140, 14, 1.6, "NanumGothic", 0x999999},
                   {left, 30, 190, 17, 1.8, "NanumGothic", 0x222222},
                   {right, 880, 190, 17, 1.8, "NanumGothic", 0x222222},
                   {footer, 30, 550, 14, 1.6, "NanumGothic", 0x999999}};
    testimages::WriteDrawnPage(dir / "web.png", page);
    const std::string text = Read(dir / "web.png");
    EXPECT_LT(CharacterErrorRate(Joined({menu, byline, left, right, footer}), text), 0.05) << text;
}

// An article beside a side panel of short headlines, an eighth of the
// page's text wide: read as two columns, the article first, not as rows.
TEST(EngineReading, AnArticleAndANarrowSidePanelAreReadAsColumns) {
    TempDir dir;
    std::vector<std::string> article;
    for (size_t i = 0; i < 6; ++i) {
        article.push_back(Slice(i, 1)[0] + " " + Slice(i + 6, 1)[0]);
    }
    const std::vector<std::string> panel = {"많이 본 뉴스 모음 보기", "오늘의 날씨 예보 정보",
                                            "이번 주의 새 소식 모음", "주간 인기 기사 목록들",
                                            "독자 의견 게시판 글",    "사진으로 보는 새 뉴스"};
    DrawnPage page = PageOfSize(2000, 700);
    page.blocks = {{article, 40, 60, 24, 1.9}, {panel, 1590, 60, 24, 1.9}};
    testimages::WriteDrawnPage(dir / "web.png", page);
    const std::string text = Read(dir / "web.png");
    EXPECT_LT(CharacterErrorRate(Joined({article, panel}), text), 0.03) << text;
}

// Rows whose words stand far apart (a form's options, a receipt's heading
// over its columns), whose white the line's reading narrows: each word is
// read in its place on the page, as it was drawn.
TEST(EngineReading, WordsFarApartOnARowAreReadInTheirPlaces) {
    TempDir dir;
    const std::vector<std::string> words = {"구분", "종일", "오후", "기타"};
    constexpr int kLeft = 150, kStep = 330;
    DrawnPage page = PageOfSize(1654, 300);
    for (size_t i = 0; i < words.size(); ++i) {
        page.blocks.push_back({{words[i]}, kLeft + static_cast<int>(i) * kStep, 100, 40});
    }
    testimages::WriteDrawnPage(dir / "row.png", page);
    engine::Document document;
    ASSERT_EQ(engine::kSuccess, engine::RecognizeDocument(dir / "row.png", document, nullptr));
    std::vector<std::string> read;
    std::vector<int> lefts;
    for (const engine::Page& one : document.pages) {
        for (const engine::TextRegion& region : one.regions) {
            for (const engine::TextLine& line : region.lines) {
                for (const engine::Word& word : line.words) {
                    read.push_back(word.text);
                    lefts.push_back(word.box.left);
                }
            }
        }
    }
    ASSERT_EQ(words, read);
    for (size_t i = 0; i < words.size(); ++i) {
        EXPECT_NEAR(kLeft + static_cast<int>(i) * kStep, lefts[i], 8) << words[i];
    }
}

// A messenger's screenshot: a date label in white on grey, an avatar, the
// other's message in a bubble and one's own in white on a blue one, each with
// its time in small grey print on the bubble's foot beside it. Each is read
// on a line of its own, the time after its message, and the avatar and the
// bubbles' edges are not read as anything: at twice a screen's resolution in
// a coloured room, and at a screen's own in a white one, where the sender's
// name and the times, 11 pixels high in light grey, are enlarged into
// blurred strokes.
TEST(EngineReading, AChatScreenshotsBubblesLabelAndTimesAreRead) {
    TempDir dir;
    const std::vector<std::string> parts = {"2024년 3월 15일",
                                            "김민서",
                                            "내일 회의는 오후 세 시에 합니다",
                                            "오후 2:05",
                                            "네 자료를 준비해 가겠습니다",
                                            "오후 2:07"};
    DrawnPage twice = PageOfSize(720, 600);
    twice.fills = {{0, 0, 720, 600, 0xb2c7d9},
                   {250, 40, 220, 40, 0x8d9aa6},
                   {20, 110, 72, 72, 0xc9a0dc},
                   {110, 150, 470, 70, 0xffffff},
                   {250, 260, 450, 70, 0x3478f6}};
    twice.blocks = {{{parts[0]}, 272, 48, 20, 1.6, "NanumGothic", 0xffffff},
                    {{parts[1]}, 110, 112, 22, 1.6, "NanumGothic", 0x333333},
                    {{parts[2]}, 130, 168, 28, 1.6, "NanumGothic", 0x111111},
                    {{parts[3]}, 590, 188, 18, 1.6, "NanumGothic", 0x666666},
                    {{parts[4]}, 270, 278, 28, 1.6, "NanumGothic", 0xffffff},
                    {{parts[5]}, 150, 298, 18, 1.6, "NanumGothic", 0x666666}};
    DrawnPage once = PageOfSize(360, 300);
    once.fills = {{0, 0, 360, 300, 0xffffff},
                  {125, 20, 110, 20, 0xa0a0a0},
                  {10, 55, 36, 36, 0xc9a0dc},
                  {55, 72, 230, 36, 0xe9e9eb},
                  {125, 130, 225, 36, 0x3478f6}};
    once.blocks = {{{parts[0]}, 138, 25, 10, 1.6, "NanumGothic", 0xffffff},
                   {{parts[1]}, 55, 55, 11, 1.6, "NanumGothic", 0xaaaaaa},
                   {{parts[2]}, 65, 83, 14, 1.6, "NanumGothic", 0x111111},
                   {{parts[3]}, 290, 98, 11, 1.6, "NanumGothic", 0xaaaaaa},
                   {{parts[4]}, 135, 141, 14, 1.6, "NanumGothic", 0xffffff},
                   {{parts[5]}, 75, 156, 11, 1.6, "NanumGothic", 0xaaaaaa}};
    for (const DrawnPage* page : {&twice, &once}) {
        testimages::WriteDrawnPage(dir / "chat.png", *page);
        const std::string text = Read(dir / "chat.png");
        bool emptyBetween = false;
        EXPECT_EQ(parts, LinesOf(text, emptyBetween)) << page->width << " wide\n" << text;
    }
}

// A printed page photographed at an angle as it lies on a dark desk: its
// lines converge, and the desk's grain and the sheet's edge read as junk
// unless the sheet is found by its corners and drawn flat.
TEST(EngineReading, APagePhotographedOnADeskIsReadFlat) {
    TempDir dir;
    const std::vector<std::string> lines = Slice(1, 12);
    DrawnPage page = PageOfSize(1654, 2339);
    page.blocks = {{lines, 200, 260, 44, 1.8}};
    testimages::WriteDrawnPage(dir / "page.png", page);
    testimages::WritePhotographedPage(dir / "page.png", dir / "photo.jpg");
    const std::string text = Read(dir / "photo.jpg");
    EXPECT_LT(CharacterErrorRate(Joined({lines}), text), 0.04) << text;
}

// Two sheets side by side on a dark ground (an open book on a desk) are both
// read: neither is drawn flat alone, leaving the other out.
TEST(EngineReading, TwoSheetsSideBySideOnADeskAreBothRead) {
    TempDir dir;
    const std::vector<std::string> left = Slice(0, 6);
    const std::vector<std::string> right = Slice(6, 6);
    DrawnPage page = PageOfSize(2400, 1700);
    page.fills = {{0, 0, 2400, 1700, 0x3a2a1e},
                  {100, 100, 1050, 1500, 0xf0f0f0},
                  {1250, 100, 1050, 1500, 0xf0f0f0}};
    page.blocks = {{left, 160, 180, 40, 1.8}, {right, 1310, 180, 40, 1.8}};
    testimages::WriteDrawnPage(dir / "book.png", page);
    const std::string text = Read(dir / "book.png");
    EXPECT_LT(CharacterErrorRate(Joined({left, right}), text), 0.05) << text;
}

// A book's page scanned with the binding's shade along its inner margin:
// where the shade's paper met the white of the scan's edge, its grain stood
// out as light print in bands as tall as the page, read as marks beside the
// lines (4% of the characters wrong) or joining lines in pairs.
TEST(EngineReading, ABookPageShadedByItsBindingIsRead) {
    TempDir dir;
    const std::vector<std::string> lines = Slice(3, 14);
    DrawnPage page = PageOfSize(1240, 1754);
    page.blocks = {{lines, 110, 150, 30, 1.7, "NanumMyeongjo"}};
    testimages::WriteDrawnPage(dir / "page.png", page);
    testimages::WriteBoundPage(dir / "page.png", dir / "scan.jpg");
    const std::string text = Read(dir / "scan.jpg");
    EXPECT_LT(CharacterErrorRate(Joined({lines}), text), 0.025) << text;
}

// Hanja after a Korean word, which the Korean models have no characters for,
// are read with the Han model, Korean in parentheses staying Korean; and so
// are Hanja in mixed script, whole words and stems before their particles
// and endings.
TEST(EngineReading, HanjaInParenthesesAndInMixedScriptAreRead) {
    TempDir dir;
    const std::vector<std::string> lines = {"대한민국(大韓民國)의 언어(言語)는 한국어이다",
                                            "경제(經濟) 정책(政策)과 사회(社會)의 발전(發展)",
                                            "결과(성공, 실패)를 (으)로 나누어 적습니다",
                                            "政府는 來年 豫算案을 國會에 提出하였다.",
                                            "物價 上昇으로 庶民의 生活이 어려워졌다.",
                                            "法院은 被告人에게 無罪를 宣告하였다."};
    DrawnPage page = PageOfSize(1600, 800);
    page.blocks = {{lines, 60, 60, 40, 2.0, "Noto Serif CJK KR"}};
    testimages::WriteDrawnPage(dir / "hanja.png", page);
    const std::string text = Read(dir / "hanja.png");
    EXPECT_LT(CharacterErrorRate(Joined({lines}), text), 0.07) << text;
    EXPECT_NE(std::string::npos, text.find("(성공, 실패)")) << text;
}

// A large title over an accent bar, body text, and small footnotes under a
// rule: every size read, neither bar nor rule read as text.
TEST(EngineReading, ATitleBodyAndFootnotesAreReadWithoutTheRules) {
    TempDir dir;
    const std::vector<std::string> title = {"사용 설명서"};
    const std::vector<std::string> body = Slice(0, 8);
    const std::vector<std::string> notes = Slice(8, 2);
    DrawnPage page;
    page.fills = {{200, 370, 700, 14, 0x3060c0}, {200, 1200, 1000, 3, 0}};
    page.blocks = {
        {title, 200, 200, 120, 1.5}, {body, 200, 500, 40, 1.6}, {notes, 200, 1240, 22, 1.6}};
    testimages::WriteDrawnPage(dir / "manual.png", page);
    const std::string text = Read(dir / "manual.png");
    EXPECT_LT(CharacterErrorRate(Joined({title, body, notes}), text), 0.04) << text;
}

// Faxes at 150 dpi, black and white: with specks, which read as marks when
// the enlargement keeps them (14% of the characters wrong); and with the
// strokes the sensor's grain broke before the threshold, whose pieces read
// as other letters when enlarged as they are (11.7%; 9.3% joined first).
TEST(EngineReading, BinarisedPagesAt150DpiAreRead) {
    struct Case {
        const char* what;
        size_t first;
        int size, grain;
        double most;
    };
    const Case cases[] = {{"specks", 2, 21, 0, 0.06}, {"broken strokes", 6, 18, 70, 0.105}};
    for (const Case& c : cases) {
        TempDir dir;
        const std::vector<std::string> lines = Slice(c.first, 14);
        DrawnPage page = PageOfSize(1240, 1754);
        page.blocks = {{lines, 100, 120, c.size, 1.7}};
        page.binarise = true;
        page.grain = c.grain;
        testimages::WriteDrawnPage(dir / "fax.png", page);
        const std::string text = Read(dir / "fax.png");
        EXPECT_LT(CharacterErrorRate(Joined({lines}), text), c.most) << c.what << "\n" << text;
    }
}

// A fax at standard resolution stores half as many lines as columns, and its
// TIFF says so (204 x 98 dpi): read as stored, its letters are squashed to
// half their height and misread (12% to 75% of the characters wrong).
TEST(EngineReading, AFaxAtStandardResolutionIsReadAtItsShape) {
    TempDir dir;
    const std::vector<std::string> lines = Slice(4, 12);
    DrawnPage page = PageOfSize(1728, 1100);
    page.blocks = {{lines, 170, 120, 30, 1.6}};
    testimages::WriteDrawnPage(dir / "fine.png", page);
    testimages::WriteStandardFax(dir / "fine.png", dir / "fax.tif");
    const std::string text = Read(dir / "fax.tif");
    EXPECT_LT(CharacterErrorRate(Joined({lines}), text), 0.04) << text;
}

// A blank page as large as an image may be (10000 x 10000 in colour) is seen
// to be blank before anything is done at full size: in little more time than
// decoding the file takes (zlib alone needs about a second for its 300 MB on
// a slow core), and without more memory than the gray page itself and a
// little more.
TEST(EngineReading, ALargeBlankPageIsDoneQuicklyWithBoundedMemory) {
    TempDir dir;
    testimages::WriteDrawnPage(dir / "small.png", PageOfSize(400, 200));
    {
        QImage image(10000, 10000, QImage::Format_RGB32);
        image.fill(Qt::white);
        ASSERT_TRUE(image.save(QString::fromStdString(dir / "blank.png"), "PNG"));
    }
    const int code = testsupport::RunInChild([&] {
        // Processor time, which other tests running beside this one do not
        // stretch as they stretch the time on the clock.
        auto timed = [](auto&& work) {
            const std::clock_t start = std::clock();
            const bool done = work();
            const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
            return done ? seconds : -1.0;
        };
        std::string text;
        // The models are loaded by the first recognition, not timed here.
        if (engine::RecognizeDocument(dir / "small.png", text) != engine::kSuccess) {
            return 1;
        }
        const double reading = timed([&] {
            return engine::RecognizeDocument(dir / "blank.png", text) == engine::kSuccess &&
                   text.empty();
        });
        if (reading < 0) {
            return 2;
        }
        // The peak is taken before the page is decoded again for the timing
        // of decoding alone, whose freed memory a sanitizer's allocator keeps.
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const long megabytes = usage.ru_maxrss / 1024;
        const double decoding = timed([&] {
            std::vector<engine::PixPtr> pages;
            return engine::ReadPages(dir / "blank.png", pages) == engine::kSuccess;
        });
        std::printf("blank page: %.2f s (decoding %.2f s), peak %ld MB\n", reading, decoding,
                    megabytes);
        std::fflush(stdout);
        return decoding >= 0 && reading < decoding * 1.25 + 0.3 && megabytes < 400 ? 0 : 3;
    });
    EXPECT_EQ(0, code) << "1: the small page failed, 2: the blank page failed or gave text, "
                          "3: too slow or too much memory (see the line printed above)";
}

}  // namespace
