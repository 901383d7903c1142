#pragma once
// Writing a decoded ISH file into a target directory.
//
// The name comes from the header, that is from outside: only its last path part is
// used, so the file always lands directly inside the directory. The bytes go to a
// new file created exclusively in the directory and are renamed to the name at the
// end, so that no partial file is ever seen under it; a symbolic link is never
// followed. An existing file is replaced only on request; otherwise the file gets
// the first free name of NAME.1, NAME.2, ...
#include <cstdint>
#include <string>

namespace miruka {

// The header's name as a plain file name: the part after its last "/", control bytes
// turned into "_"; a name left empty, "." or ".." becomes "ISHFILE".
std::string PlainIshName(const std::string& headerName);

// A directory entry of that name exists (of whatever type, links not followed).
bool IshNameTaken(const std::string& directory, const std::string& name);

enum class IshExisting { kNewName, kReplace };

struct IshWritten {
    bool ok = false;
    std::string name;    // the name the file got in the directory
    std::string error;   // why it was not written
};

// `modified` (seconds since 1970, UTC) is set as the file's time when not null.
IshWritten WriteIshFile(const std::string& directory, const std::string& name, const std::string& bytes,
                        const int64_t* modified, IshExisting existing);

}  // namespace miruka
