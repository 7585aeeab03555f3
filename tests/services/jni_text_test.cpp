// Tests of the conversion of Java's UTF-16 answers to the UTF-8 the bridge parses.
#include "services/JniText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(JniTextTest, Utf16ToUtf8) {
    struct Case {
        std::u16string in;
        std::string out;
    };
    const Case cases[] = {
        {u"", ""},
        {u"{\"a\":1}", "{\"a\":1}"},
        {std::u16string(1, u'\0') + u"x", std::string("\0x", 2)}, // NUL stays one byte, not the JVM's C0 80
        {u"\u00e9", "\xc3\xa9"},
        {u"\u20ac", "\xe2\x82\xac"},
        {u"\U0001F36C", "\xf0\x9f\x8d\xac"}, // a surrogate pair is one code point
        {u"\U0010FFFF", "\xf4\x8f\xbf\xbf"},
        {std::u16string(1, char16_t(0xD800)), "\xef\xbf\xbd"}, // lone high surrogate
        {std::u16string(1, char16_t(0xDC00)) + u"a", "\xef\xbf\xbd"
                                                     "a"},
        {std::u16string{char16_t(0xDC00), char16_t(0xD800)},
         "\xef\xbf\xbd\xef\xbf\xbd"}, // pair in the wrong order
        {std::u16string{char16_t(0xD83C), u'x', char16_t(0xDF6C)}, "\xef\xbf\xbdx\xef\xbf\xbd"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf16ToUtf8(c.in.data(), c.in.size()), c.out) << c.out;
}

} // namespace
