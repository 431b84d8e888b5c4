// One open text file read line by line through a buffer of its own, so
// no two readers ever share a stream or a line.
#pragma once

#include <cstdio>

class LineReader
{
public:
    static const int bufferSize = 128;
    static const int longestRead = bufferSize - 1; // characters one read can take

    LineReader() = default;
    explicit LineReader(FILE *stream) : stream_(stream) {}
    ~LineReader() { close(); }
    LineReader(const LineReader &) = delete;
    LineReader &operator=(const LineReader &) = delete;

    // Takes the stream over; the one held before is closed. Null: none.
    void reset(FILE *stream);
    void close() { reset(nullptr); }
    bool isOpen() const { return stream_ != nullptr; }
    // For reads that are not lines (a number by fscanf, a peek at the first byte).
    FILE *stream() const { return stream_; }

    // fgets with room for n characters (n held to 1..longestRead): stops
    // after a line feed, at n characters, or at the end of the file, so a
    // longer line is taken in pieces and "\r\n" stays in the line. False
    // when nothing was read (the end of the file, an error, no stream);
    // the line is then empty.
    bool readLine(int n);
    // The last line read, line end included. It may hold NUL bytes, so the
    // C string can be shorter than length().
    const char *line() const { return buffer_; }
    int length() const { return length_; }
    // The 1-based line of the file on which the last read began, counted
    // from the line feeds that readLine took (reads through stream() are
    // not counted). A read at the end of the file is on the line after the
    // last, so a declaration missing there is placed after the file.
    int lineNumber() const { return lineNumber_; }

private:
    FILE *stream_ = nullptr;
    char buffer_[bufferSize] = "";
    int length_ = 0;
    int lineFeeds_ = 0;    // line feeds read so far
    bool midLine_ = false; // the last read ended inside a line
    int lineNumber_ = 0;
};
