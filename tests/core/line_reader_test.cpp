#include "harness.h"
#include "line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// A real file with exactly these bytes, read from its start.
FILE *fileWith(const std::string &bytes)
{
    FILE *f = tmpfile();
    if (f && (fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || fseek(f, 0, SEEK_SET) != 0)) {
        fclose(f);
        f = nullptr;
    }
    return f;
}

std::string lineOf(const LineReader &r)
{
    return std::string(r.line(), (size_t)r.length());
}

// Every read of a file at one width, until the first read that fails,
// which must leave the line empty.
TEST(LineReader, ReadsLikeFgetsWithTheWidthAsked)
{
    using namespace std::string_literals;
    struct Case {
        const char *what;
        std::string file;
        int width;
        std::vector<std::string> lines;
        std::vector<int> lineNumbers; // where each read began, then the failing reads
    } cases[] = {
        {"line feeds end lines", "ab\n\ncd\n", 98, {"ab\n", "\n", "cd\n"}, {1, 2, 3, 4}},
        {"CRLF keeps its carriage return", "ab\r\ncd\r\n", 98, {"ab\r\n", "cd\r\n"}, {1, 2, 3}},
        {"a lone CR ends nothing", "a\rb\n", 98, {"a\rb\n"}, {1, 2}},
        // The end of the file counts as the line after the last one.
        {"the last line without a line feed", "a\nlast", 19, {"a\n", "last"}, {1, 2, 3}},
        {"an empty file", "", 19, {}, {1}},
        {"a longer line in pieces of the width", "abcdefgh\nxy\n", 3, {"abc", "def", "gh\n", "xy\n"}, {1, 1, 1, 2, 3}},
        // A keyword read that takes the whole line leaves its line feed
        // for the next read, as "end" does in a map.
        {"a line of exactly the width", "end\nnext\n", 3, {"end", "\n", "nex", "t\n"}, {1, 1, 2, 2, 3}},
        {"a line longer than the buffer",
         std::string(200, 'x') + "\n",
         500,
         {std::string(127, 'x'), std::string(73, 'x') + "\n"},
         {1, 1, 2}},
        {"NUL bytes stay in the line", "a\0b\n\0\n"s, 19, {"a\0b\n"s, "\0\n"s}, {1, 2, 3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LineReader r(fileWith(c.file));
        ASSERT_TRUE(r.isOpen());
        ASSERT_EQ(c.lineNumbers.size(), c.lines.size() + 1);
        for (size_t i = 0; i < c.lines.size(); i++) {
            ASSERT_TRUE(r.readLine(c.width));
            EXPECT_EQ(lineOf(r), c.lines[i]);
            EXPECT_EQ(r.line()[r.length()], '\0');
            EXPECT_EQ(r.lineNumber(), c.lineNumbers[i]) << "read " << i + 1;
        }
        for (int i = 0; i < 2; i++) {
            EXPECT_FALSE(r.readLine(c.width));
            EXPECT_EQ(r.length(), 0);
            EXPECT_STREQ(r.line(), "");
            EXPECT_EQ(r.lineNumber(), c.lineNumbers.back());
        }
    }
}

// The C string ends at the first NUL, which is what the parsers see.
TEST(LineReader, TheLineAsAStringStopsAtANulByte)
{
    LineReader r(fileWith(std::string("12\0"
                                      "34\n",
                                      6)));
    ASSERT_TRUE(r.readLine(19));
    EXPECT_STREQ(r.line(), "12");
    EXPECT_EQ(r.length(), 6);
}

TEST(LineReader, WithoutAStreamEveryReadFails)
{
    LineReader r;
    EXPECT_FALSE(r.isOpen());
    EXPECT_FALSE(r.readLine(19));
    EXPECT_STREQ(r.line(), "");
}

TEST(LineReader, ClosesItsStreamWhenGoneOrGivenAnother)
{
    size_t before = openDescriptors();
    {
        LineReader r(fileWith("a\n"));
        EXPECT_EQ(openDescriptors(), before + 1);
        ASSERT_TRUE(r.readLine(19));
        r.reset(fileWith("b\n"));
        EXPECT_EQ(openDescriptors(), before + 1);
        ASSERT_TRUE(r.readLine(19));
        EXPECT_STREQ(r.line(), "b\n");
        EXPECT_EQ(r.lineNumber(), 1); // the count starts afresh with the new file
        r.close();
        EXPECT_EQ(openDescriptors(), before);
        r.reset(fileWith("c\n"));
    }
    EXPECT_EQ(openDescriptors(), before);
}

} // namespace
