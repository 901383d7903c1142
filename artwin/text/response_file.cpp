/*
 * Builds file names for responses and opens the files for appending. SafeNamePart treats single
 * parts before they are joined into a path, NumberedResponseName looks for a free variant of a
 * whole path, and OpenResponseFile creates or reopens the file and reports which it did.
 */
#include "artwin/text/response_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "store/mfile.h"
#include "store/text_utils.h"

namespace miruka {

std::string SafeNamePart(const std::string& text)
{
    std::string out;
    bool leading = true;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The second byte of a double-byte character can have the code of "\"; replacing it would
        // break the character.
        if (IsLeadByte(c) && i + 1 < text.size()) {
            out.append(text, i, 2);
            i += 2;
            leading = false;
            continue;
        }
        // The leading state lasts through a run of dots: "..a.b" becomes "__a.b".
        const bool unsafe = c == '/' || c == '\\' || c < 0x20 || c == 0x7F || (leading && c == '.');
        out += unsafe ? '_' : static_cast<char>(c);
        if (c != '.') leading = false;
        ++i;
    }
    return out;
}

bool PathTaken(const std::string& path)
{
    struct stat st;
    // lstat does not follow links, so a link whose target is gone still counts as taken.
    return lstat(path.c_str(), &st) == 0;
}

std::string NumberedResponseName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // A name without an extension gets none: a trailing "." would be part of the name
    // here, not dropped as the file systems of the macro files' origin drop it.
    std::string base = path, extension;
    // A dot before the last slash belongs to a directory: "dir.d/res" becomes "dir.d/res1", while
    // "res.txt" becomes "res1.txt".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        base = path.substr(0, dot);
        extension = path.substr(dot);
    }
    std::string name;
    for (int i = 1; i <= 99; ++i) {
        name = base + std::to_string(i) + extension;
        if (!PathTaken(name)) break;
    }
    return name;
}

namespace {

int CountLines(const std::string& path)
{
    MFile file(path, 0, 0);
    if (!file.IsValid()) return 0;
    char buffer[kMaxLineBytes + 1];
    int count = 0;
    while (file.GetLine(buffer) > 0) ++count;
    return count;
}

}  // namespace

bool OpenResponseFile(const std::string& path, ResponseFile& out)
{
    out = ResponseFile{};
    // O_EXCL makes the existence test and the creation one step, so `created` is true only for a
    // file this call made.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        out.created = true;
    } else if (errno == EEXIST) {
        struct stat st;
        // Checked before CountLines opens the path, which would otherwise follow a link.
        if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
        out.lineCount = st.st_size > 0 ? CountLines(path) : 0;
        out.originalSize = st.st_size;
        fd = open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat opened;
        // The path may have been replaced since lstat, so the opened descriptor is checked again.
        // O_NONBLOCK keeps the open from waiting on a pipe.
        if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            close(fd);
            return false;
        }
    } else {
        return false;
    }
    // From here the stream owns the descriptor and the caller closes it with fclose. On failure
    // only a newly created file is removed.
    out.file = fdopen(fd, out.created ? "wb" : "ab");
    if (!out.file) {
        close(fd);
        if (out.created) unlink(path.c_str());
        return false;
    }
    return true;
}

}  // namespace miruka
