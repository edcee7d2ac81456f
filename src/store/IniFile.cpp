/*
 * Reads and edits settings files of sections and key=value entries while keeping every line it
 * does not change byte for byte. IniDocument::parse() splits the text into lines that each keep
 * their own ending, classify() reads a line as a header, an entry or neither each time it is
 * looked at, and names compare without regard to ASCII letter case. IniFile loads the whole file
 * on every call, edits the loaded copy with set() and saves it through a temporary file renamed
 * over the old one. IniLocations decides which directory a settings file name points to.
 */
#include "store/IniFile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace agendix::store {
namespace {

// Only spaces and tabs count as blanks; a line holding nothing else trims to empty.
constexpr std::string_view kBlanks = " \t";

std::string_view trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

// Only A to Z are folded, so names compare without case for ASCII letters and byte for byte
// otherwise.
char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

// Names are listed once, in the letter case they first appear in.
void addOnce(std::vector<std::string>& names, std::string_view name) {
    for (const std::string& known : names) {
        if (sameName(known, name)) {
            return;
        }
    }
    names.emplace_back(name);
}

bool hasAny(std::string_view text, std::string_view characters) {
    return text.find_first_of(characters) != std::string_view::npos;
}

// The length is given so the NUL byte belongs to the set; built from the literal alone, the view
// would stop before it.
constexpr std::string_view kLineBreaks{"\r\n\0", 3};

// Loops because write() may take only part of the text, and retries a call cut short by a signal.
bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

IniDocument IniDocument::parse(std::string_view text) {
    IniDocument document;
    std::size_t start = 0;
    // Each line keeps its own ending, so text() gives back the bytes that were parsed: a=1\r\nb=2
    // becomes the lines a=1 ending in \r\n and b=2 with no ending. Empty text gives no lines, and
    // a carriage return inside a line stays in its text.
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            // A last line without a line feed; a carriage return there is the start of a line end.
            std::string_view body = text.substr(start);
            const bool cut = body.back() == '\r';
            if (cut) {
                body.remove_suffix(1);
            }
            document.lines_.push_back(Line{std::string(body), cut ? "\r" : ""});
            break;
        }
        std::string_view body = text.substr(start, end - start);
        std::string ending = "\n";
        if (!body.empty() && body.back() == '\r') {
            body.remove_suffix(1);
            ending = "\r\n";
        }
        document.lines_.push_back(Line{std::string(body), std::move(ending)});
        start = end + 1;
    }
    return document;
}

IniDocument::Parsed IniDocument::classify(std::string_view line) {
    const std::string_view content = trim(line);
    Parsed parsed;
    if (content.empty() || content.front() == ';' || content.front() == '#') {
        return parsed;
    }
    if (content.front() == '[') {
        const std::size_t close = content.find(']');
        parsed.kind = Kind::Section;
        // The name runs to the first ], or to the end when there is none: [ Main ] x names Main.
        parsed.name = trim(content.substr(
            1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        return parsed;
    }
    const std::size_t equals = content.find('=');
    if (equals == std::string_view::npos) {
        return parsed;
    }
    // Split at the first =, so a = b=c is key a with value b=c; a line with no name before = is
    // not an entry.
    parsed.name = trim(content.substr(0, equals));
    if (parsed.name.empty()) {
        return parsed;
    }
    parsed.kind = Kind::Entry;
    parsed.value = trim(content.substr(equals + 1));
    return parsed;
}

// The first header with that name wins; entries under a later header of the same name are not seen
// by value(), keys() or set().
std::size_t IniDocument::findSection(std::string_view section) const {
    const std::string_view wanted = trim(section);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Parsed parsed = classify(lines_[i].text);
        if (parsed.kind == Kind::Section && sameName(parsed.name, wanted)) {
            return i;
        }
    }
    return std::string::npos;
}

std::optional<std::string> IniDocument::value(std::string_view section,
                                              std::string_view key) const {
    const std::size_t header = findSection(section);
    if (header == std::string::npos) {
        return std::nullopt;
    }
    const std::string_view wanted = trim(key);
    // The section runs to the next header of any name; the first matching key in it is returned.
    for (std::size_t i = header + 1; i < lines_.size(); ++i) {
        const Parsed parsed = classify(lines_[i].text);
        if (parsed.kind == Kind::Section) {
            break;
        }
        if (parsed.kind == Kind::Entry && sameName(parsed.name, wanted)) {
            return std::string(parsed.value);
        }
    }
    return std::nullopt;
}

std::vector<std::string> IniDocument::sections() const {
    std::vector<std::string> names;
    for (const Line& line : lines_) {
        const Parsed parsed = classify(line.text);
        if (parsed.kind != Kind::Section) {
            continue;
        }
        addOnce(names, parsed.name);
    }
    return names;
}

std::vector<std::string> IniDocument::keys(std::string_view section) const {
    std::vector<std::string> names;
    const std::size_t header = findSection(section);
    if (header == std::string::npos) {
        return names;
    }
    for (std::size_t i = header + 1; i < lines_.size(); ++i) {
        const Parsed parsed = classify(lines_[i].text);
        if (parsed.kind == Kind::Section) {
            break;
        }
        if (parsed.kind != Kind::Entry) {
            continue;
        }
        addOnce(names, parsed.name);
    }
    return names;
}

std::string IniDocument::newLineEnding() const {
    for (const Line& line : lines_) {
        // The first full line ending decides the style of added lines; a document without one gets
        // a line feed.
        if (line.ending == "\n" || line.ending == "\r\n") {
            return line.ending;
        }
    }
    return "\n";
}

void IniDocument::endLine(Line& line, const std::string& ending) {
    // Makes sure text added after this line starts on a line of its own: a lone carriage return
    // left by parse() is completed to \r\n, and a missing ending gets the document's.
    if (line.ending != "\n" && line.ending != "\r\n") {
        line.ending = line.ending == "\r" ? "\r\n" : ending;
    }
}

bool IniDocument::set(std::string_view section, std::string_view key, std::string_view value) {
    const std::string_view name = trim(section);
    const std::string_view entry = trim(key);
    const std::string_view text = trim(value);
    // A ] in a section name would end the header early and a line break would split the line; such
    // input changes nothing and returns false.
    if (name.empty() || hasAny(name, kLineBreaks) || name.find(']') != std::string_view::npos) {
        return false;
    }
    // A key holding = would split elsewhere when read back, and one starting with [, ; or # would
    // read as a header or a comment.
    if (entry.empty() || hasAny(entry, kLineBreaks) || entry.find('=') != std::string_view::npos ||
        entry.front() == '[' || entry.front() == ';' || entry.front() == '#') {
        return false;
    }
    if (hasAny(text, kLineBreaks)) {
        return false;
    }

    const std::string ending = newLineEnding();
    const std::string newEntry = std::string(entry) + "=" + std::string(text);
    const std::size_t header = findSection(name);
    if (header == std::string::npos) {
        if (!lines_.empty()) {
            endLine(lines_.back(), ending);
        }
        lines_.push_back(Line{"[" + std::string(name) + "]", ending});
        lines_.push_back(Line{newEntry, ending});
        return true;
    }

    std::size_t insertAfter = header;
    for (std::size_t i = header + 1; i < lines_.size(); ++i) {
        const Parsed parsed = classify(lines_[i].text);
        if (parsed.kind == Kind::Section) {
            break;
        }
        if (parsed.kind != Kind::Entry) {
            continue;
        }
        if (sameName(parsed.name, entry)) {
            std::string& line = lines_[i].text;
            // Everything up to and including the first = stays, so the key's own spacing is kept:
            // Name = old set to new becomes Name =new. The first = of the raw line is the one
            // classify() split at, as leading blanks hold none.
            line.erase(line.find('=') + 1);
            line += text;
            return true;
        }
        // A new key goes after the last entry of the section, ahead of any blank or comment lines
        // that follow it, or straight after the header when the section has no entries.
        insertAfter = i;
    }
    endLine(lines_[insertAfter], ending);
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAfter + 1),
                  Line{newEntry, ending});
    return true;
}

std::string IniDocument::text() const {
    std::string all;
    for (const Line& line : lines_) {
        all += line.text;
        all += line.ending;
    }
    return all;
}

IniDocument IniFile::load() const {
    // A file that cannot be opened reads as an empty document, so a write creates it.
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return {};
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;  // the end, or a file that cannot be read (a directory): what was read counts
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return IniDocument::parse(text);
}

// Every lookup reads the file again, so changes by other processes are seen at once.
std::optional<std::string> IniFile::find(std::string_view section, std::string_view key) const {
    return load().value(section, key);
}

std::string IniFile::read(std::string_view section, std::string_view key,
                          std::string_view defaultValue) const {
    std::optional<std::string> found = find(section, key);
    // An entry that is present but empty gives an empty string, not the default.
    return found ? std::move(*found) : std::string(defaultValue);
}

bool IniFile::write(std::string_view section, std::string_view key, std::string_view value) const {
    IniDocument document = load();
    return document.set(section, key, value) && save(document);
}

bool IniFile::write(std::string_view section,
                    const std::vector<std::pair<std::string, std::string>>& entries) const {
    // All or none: an invalid entry returns false before anything is saved, even when earlier
    // entries were already set in the loaded copy.
    IniDocument document = load();
    for (const auto& [key, value] : entries) {
        if (!document.set(section, key, value)) {
            return false;
        }
    }
    return save(document);
}

bool IniFile::save(const IniDocument& document) const {
    std::error_code ignored;
    const std::filesystem::path directory = path_.has_parent_path() ? path_.parent_path() : ".";
    if (!std::filesystem::exists(directory, ignored)) {
        // The settings are the owner's: a directory made for them is closed to other users.
        std::filesystem::create_directories(directory, ignored);
        std::filesystem::permissions(directory, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, ignored);
    }

    // Written beside the file and renamed over it: readers see the old or the new file, never a
    // part of one.
    std::string temporary = (directory / ("." + path_.filename().string() + ".XXXXXX")).string();
    // Created in the same directory as the file, so the rename stays on one file system.
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        return false;
    }
    struct stat existing {};
    // The existing file's permission bits carry over to the replacement; a new file is readable
    // and writable by its owner only.
    const mode_t mode = ::stat(path_.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0600;
    // fsync() before the rename puts the content on disk before the name points at it; a failed
    // close also counts as a failed write.
    bool written = ::fchmod(fd, mode) == 0 && writeAll(fd, document.text()) && ::fsync(fd) == 0;
    written = (::close(fd) == 0) && written;
    if (written && ::rename(temporary.c_str(), path_.c_str()) == 0) {
        return true;
    }
    ::unlink(temporary.c_str());
    return false;
}

std::filesystem::path IniLocations::userConfigDirectory() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // XDG_CONFIG_HOME is used only when set, non-empty and absolute; otherwise HOME, then the
    // user's password entry, and as a last resort the current directory, giving ./.config/agendix.
    if (xdg != nullptr && *xdg != '\0' && std::filesystem::path(xdg).is_absolute()) {
        return std::filesystem::path(xdg) / "agendix";
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') {
        const passwd* entry = ::getpwuid(::getuid());
        home = entry != nullptr ? entry->pw_dir : nullptr;
    }
    return std::filesystem::path(home != nullptr ? home : ".") / ".config" / "agendix";
}

IniLocations IniLocations::standard() {
    std::error_code error;
    std::filesystem::path current = std::filesystem::current_path(error);
    if (error) {
        current = ".";
    }
    return IniLocations(userConfigDirectory(), current);
}

std::filesystem::path IniLocations::resolve(std::string_view name) const {
    if (name.empty()) {
        return configDirectory_ / kDefaultIniName;
    }
    // A bare name, with no slash or backslash, lives in the configuration directory.
    if (name.find_first_of("\\/") == std::string_view::npos) {
        return configDirectory_ / std::string(name);
    }
    // Backslashes become slashes and a relative path hangs off the start directory: with /work/a
    // as start, ..\b.ini resolves to /work/b.ini.
    std::string portable(name);
    for (char& c : portable) {
        if (c == '\\') {
            c = '/';
        }
    }
    const std::filesystem::path path(portable);
    return path.is_absolute() ? path.lexically_normal()
                              : (startDirectory_ / path).lexically_normal();
}

}  // namespace agendix::store
