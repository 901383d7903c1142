/*
 * Appends a selection's text to a chosen file, creating the file first if it does not exist.
 */
#include "artwin/text/selection_file.h"

#include <cerrno>

#include "store/file_steps.h"

namespace miruka {

const char kCouldNotAppendOpen[] = "Could not append open";

std::string SpanFileText(const std::string& span) { return span + "\r\n"; }

bool AppendSelectionToFile(const std::string& path, const std::string& text)
{
    OutputFile out;
    bool created = out.CreateNew(path, 0644);
    // Creating is tried first because it tells the two failures apart: a file made by this call is
    // removed when writing fails, while one that was already there (EEXIST) must stay.
    if (!created && out.Error() == EEXIST) {
        OutputFile existing;
        if (!existing.OpenAppend(path)) return false;
        if (existing.Write(text) && existing.Close()) return true;
        existing.TruncateToStart();
        existing.Close();
        return false;
    }
    if (!created) return false;
    if (out.Write(text) && out.Close()) return true;
    out.Close();
    RemoveFile(path);
    return false;
}

}  // namespace miruka
