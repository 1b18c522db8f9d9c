#include "engine/Document.h"

#include <algorithm>

#include "platform/text.h"

namespace engine {

namespace {

// The number of characters (code points) of `text`; a broken sequence
// counts as one per byte.
size_t CharacterCount(std::string_view text) {
    size_t count = 0;
    for (size_t at = 0; at < text.size(); ++count) {
        at += std::max<size_t>(1, platform::Utf8SequenceLength(text, at));
    }
    return count;
}

}  // namespace

Box Union(const Box& a, const Box& b) {
    if (a.right <= a.left) {
        return b;
    }
    if (b.right <= b.left) {
        return a;
    }
    return Box{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
               std::max(a.bottom, b.bottom)};
}

std::string Text(const Document& document) {
    std::string text;
    for (const Page& page : document.pages) {
        if (!text.empty()) {
            text += '\n';
        }
        bool first = true;
        for (const TextRegion& region : page.regions) {
            if (!first) {
                text += '\n';
            }
            first = false;
            for (const TextLine& line : region.lines) {
                text += line.text;
                text += '\n';
            }
        }
    }
    return text;
}

std::vector<Word> WordsOf(std::string_view text, const std::vector<Symbol>& symbols) {
    // The symbol each of the symbols' characters belongs to.
    std::vector<size_t> owner;
    for (size_t i = 0; i < symbols.size(); ++i) {
        owner.insert(owner.end(), CharacterCount(symbols[i].text), i);
    }
    // The words of the text, and where their characters begin and end among
    // all the text's characters but blanks.
    struct Span {
        std::string_view text;
        size_t from = 0, to = 0;
    };
    std::vector<Span> spans;
    size_t characters = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find(' ', at), text.size());
        if (end > at) {
            const std::string_view word = text.substr(at, end - at);
            const size_t count = CharacterCount(word);
            spans.push_back({word, characters, characters + count});
            characters += count;
        }
        at = end + 1;
    }
    std::vector<Word> words;
    for (const Span& span : spans) {
        Word word;
        word.text = std::string(span.text);
        if (!owner.empty()) {
            const size_t n = owner.size();
            const size_t from = std::min(n - 1, span.from * n / characters);
            const size_t to = std::clamp((span.to * n + characters - 1) / characters, from + 1, n);
            // A symbol left empty was taken by the one before it, which
            // holds its reading ("searchable" in the first of ten), and its
            // place goes with it.
            size_t last = owner[to - 1];
            while (last + 1 < symbols.size() && symbols[last + 1].text.empty()) {
                ++last;
            }
            float confidence = 0;
            int read = 0;
            for (size_t k = owner[from]; k <= last; ++k) {
                const Symbol& symbol = symbols[k];
                word.box =
                    Union(word.box, Box{symbol.left, symbol.top, symbol.right, symbol.bottom});
                if (!symbol.text.empty()) {
                    confidence += symbol.confidence;
                    ++read;
                }
            }
            word.confidence = confidence / static_cast<float>(std::max(1, read));
        }
        words.push_back(std::move(word));
    }
    return words;
}

}  // namespace engine
