/*
 * Locates the directory of data files, reads one of them whole and splits script text into tokens.
 * ReadResource opens the path that ResourcePath builds, and the directory is worked out afresh on
 * each call, so a changed environment variable takes effect at once. TokenizeResource touches no
 * files: it takes text the caller already holds and numbers its lines from 1.
 */
#include "platform/resources.h"

#include <QCoreApplication>
#include <QDir>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "store/file_facts.h"

namespace miruka::platform {

std::string ResourceDirectory()
{
    // $MIRUKA_RESOURCES; an installed program's share/miruka beside its bin/; the
    // resources/ of the source tree the program was built from.
    std::string dir;
    if (const char* env = std::getenv("MIRUKA_RESOURCES"); env && *env)
        dir = env;
    // applicationDirPath needs an application object, so before one exists this step is passed
    // over.
    if (dir.empty() && QCoreApplication::instance()) {
        const std::string installed = QCoreApplication::applicationDirPath().toStdString() + "/../share/miruka";
        if (FileExists(installed + "/keys.rc"))
            dir = QDir::cleanPath(QString::fromStdString(installed)).toStdString();
    }
#ifdef MIRUKA_RESOURCES
    if (dir.empty() && DirectoryExists(MIRUKA_RESOURCES))
        dir = MIRUKA_RESOURCES;
#endif
    // With no directory found, the installed path is used without a check, so a later open fails
    // there instead of here.
    if (dir.empty() && QCoreApplication::instance())
        dir = QCoreApplication::applicationDirPath().toStdString() + "/../share/miruka";
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    return dir;
}

std::string ResourcePath(const std::string& name) { return ResourceDirectory() + name; }

bool ReadResource(const std::string& name, std::string& contents)
{
    std::ifstream in(ResourcePath(name), std::ios::binary);
    if (!in)
        return false;
    std::stringstream buffer;
    // An empty file sets only the failbit of buffer, which goes untested, so the result is an
    // empty string and true.
    buffer << in.rdbuf();
    contents = buffer.str();
    return true;
}

// On false, tokens keeps what was read before the offending character.
bool TokenizeResource(const std::string& s, std::vector<ResourceToken>& tokens)
{
    tokens.clear();
    int line = 1;
    size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
            // Stops before the newline so that the first branch counts it.
            while (i < s.size() && s[i] != '\n')
                ++i;
        } else if (c == ',') {
            tokens.push_back({ResourceToken::Kind::Comma, ",", 0, line});
            ++i;
        } else if (c == '"') {
            std::string text;
            // Starts past the opening quote. A doubled quote adds one and goes on, so "a""b" gives
            // a"b; a line or text that ends before the closing quote fails.
            for (++i;; ++i) {
                if (i >= s.size() || s[i] == '\n')
                    return false;
                if (s[i] == '"') {
                    if (i + 1 < s.size() && s[i + 1] == '"') {
                        text += '"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (s[i] == '\\' && i + 1 < s.size()) {
                    char e = s[++i];
                    text += e == 't' ? '\t' : e == 'b' ? '\b' : e == 'n' ? '\n' : e;
                    continue;
                }
                text += s[i];
            }
            tokens.push_back({ResourceToken::Kind::Text, text, 0, line});
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-') {
            size_t j = i + 1;
            while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])))
                ++j;
            tokens.push_back({ResourceToken::Kind::Number, s.substr(i, j - i), std::strtol(s.c_str() + i, nullptr, 10), line});
            i = j;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            size_t j = i;
            while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_'))
                ++j;
            tokens.push_back({ResourceToken::Kind::Word, s.substr(i, j - i), 0, line});
            i = j;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace miruka::platform
