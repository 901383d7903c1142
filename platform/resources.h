#pragma once
// Access to the data files in resources/ (menus, keyboard tables, help pages, icons,
// sample logs). The directory is $MIRUKA_RESOURCES when set, else share/miruka of the
// prefix the program is installed in (../share/miruka beside its bin/), else the
// resources/ of the source tree it was built from.
#include <string>
#include <vector>

namespace miruka::platform {

std::string ResourceDirectory();                 // ends with "/"
std::string ResourcePath(const std::string& name);
bool ReadResource(const std::string& name, std::string& contents);

// Tokens of the resource script files (menus.rc, keys.rc), which use the resource
// compiler's syntax: words, numbers, quoted texts ("\t", "\b", "\\", "\"" and a
// doubled quote are escapes), commas; "//" starts a comment.
struct ResourceToken {
    enum class Kind { Word, Number, Text, Comma } kind;
    std::string text;      // Word and Text (UTF-8, escapes resolved)
    long number = 0;
    int line = 0;
};
bool TokenizeResource(const std::string& utf8, std::vector<ResourceToken>& tokens);

}  // namespace miruka::platform
