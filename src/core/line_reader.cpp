#include "line_reader.h"

#include <cstring>

void LineReader::reset(FILE *stream)
{
    if (stream_) {
        fclose(stream_);
    }
    stream_ = stream;
    buffer_[0] = '\0';
    length_ = 0;
    lineFeeds_ = 0;
    midLine_ = false;
    lineNumber_ = 0;
}

bool LineReader::readLine(int n)
{
    if (n > longestRead) {
        n = longestRead;
    }
    if (n < 1) {
        n = 1;
    }
    // fgets itself, so every file reads exactly as it always has. fgets does
    // not say how much it read and a line may hold NUL bytes: the bytes past
    // its terminator keep this filler, so the last NUL is the terminator.
    memset(buffer_, '\n', (size_t)n + 1);
    if (!stream_ || !fgets(buffer_, n + 1, stream_)) {
        buffer_[0] = '\0';
        length_ = 0;
        if (midLine_) {
            // The last line had no line feed: the end is after it.
            lineFeeds_++;
            midLine_ = false;
        }
        lineNumber_ = lineFeeds_ + 1;
        return false;
    }
    int end = n;
    while (buffer_[end] != '\0') {
        end--;
    }
    length_ = end;
    lineNumber_ = lineFeeds_ + 1;
    for (int i = 0; i < length_; i++) {
        lineFeeds_ += buffer_[i] == '\n';
    }
    midLine_ = length_ > 0 && buffer_[length_ - 1] != '\n';
    return true;
}
