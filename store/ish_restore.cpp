/*
 * Decodes the ISH files in a text, writes the whole ones into the directory and returns one entry
 * per decoded file, in the decoder's order, with those that did not come out whole listed too.
 */
#include "store/ish_restore.h"

#include "store/ish_decoder.h"

namespace miruka {

std::vector<IshRestored> RestoreIshFiles(std::string_view text, const std::string& directory,
                                         const IshNameTakenRule& whenTaken)
{
    std::vector<IshRestored> restored;
    for (const IshFile& f : DecodeIsh(text)) {
        IshRestored r;
        r.name = PlainIshName(f.name);
        r.size = f.size;
        r.status = IshStatusText(f);
        if (f.whole) {
            // kNewName also guards a free name: an entry that appears after this check is not
            // overwritten.
            const IshExisting existing = IshNameTaken(directory, r.name) ? whenTaken(r.name) : IshExisting::kNewName;
            const IshWritten w = WriteIshFile(directory, r.name, f.bytes, f.hasTime ? &f.modified : nullptr, existing);
            r.name = w.name;
            r.written = w.ok;
            // A failed write replaces the decoder's status.
            if (!w.ok) r.status = "failed: " + w.error;
            else r.warning = f.warning;
        }
        restored.push_back(std::move(r));
    }
    return restored;
}

std::string IshRestoredLine(const IshRestored& file)
{
    return file.name + "\t" + std::to_string(file.size) + "\t" + file.status;
}

}  // namespace miruka
