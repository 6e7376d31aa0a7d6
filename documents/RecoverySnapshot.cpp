// Writing and reading the fields of a snapshot file.
#include "documents/RecoverySnapshot.h"

#include "documents/PosixFile.h"
#include "platform/MemoryGuard.h"

#include <QList>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <new>
#include <string_view>
#include <sys/stat.h>

namespace documents {

namespace {

// Encodes a document's state as fields with a length in front, and decodes it in two stages.
// SnapshotHead gives everything up to the text and SnapshotTail the end mark; the text belongs
// between them. ReadSnapshotHead walks the fields through ParseFieldLine and ApplyField and checks
// that the file is whole without loading the text. ReadSnapshotText later uses the offset and
// length found there. The order of the numbers in a field is fixed by SnapshotHead and ApplyField
// together, so both must change at once.
constexpr std::string_view FormatLine = "Tavelin recovery 1\n";
// Every field before the text together is far below this; a longer head is not ours.
constexpr std::size_t LongestHead = 1 << 16;

// The name "caption" with the value "a.txt" gives "caption 5\na.txt\n". The length counts bytes,
// so a value may contain line breaks itself.
void AddField(std::string &out, std::string_view name, std::string_view value)
{
    out.append(name).append(" ").append(std::to_string(value.size())).append("\n");
    out.append(value).append("\n");
}

std::string Numbers(std::initializer_list<std::uint64_t> values)
{
    std::string text;
    for (const std::uint64_t value : values)
        text.append(text.empty() ? "" : " ").append(std::to_string(value));
    return text;
}

// Wants exactly as many numbers as out has: "3 7" fills two targets, while a missing number, a
// minus sign, a value too large for 64 bits or a trailing space gives false. Targets filled before
// the failure keep their new values.
bool ParseNumbers(std::string_view text, std::initializer_list<std::uint64_t *> out)
{
    for (std::uint64_t *value : out) {
        while (text.starts_with(' '))
            text.remove_prefix(1);
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
        if (error != std::errc())
            return false;
        text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    }
    return text.empty();
}

// One field of the head: "name length\n"; false where it is not one.
bool ParseFieldLine(std::string_view &head, std::string_view &name, std::uint64_t &length)
{
    const std::size_t lineEnd = head.find('\n');
    const std::size_t space = head.find(' ');
    // A head without a space gives npos, which is greater than lineEnd, so one comparison also
    // covers a space that comes only after this line.
    if (lineEnd == std::string_view::npos || space > lineEnd)
        return false;
    name = head.substr(0, space);
    const bool ok = ParseNumbers(head.substr(space + 1, lineEnd - space - 1), {&length});
    // head now starts at the first byte of the value; ReadSnapshotHead relies on this to find
    // where the text begins.
    head.remove_prefix(lineEnd + 1);
    return ok;
}

// False means a known field whose numbers do not parse, and it rejects the whole file. An unknown
// name falls through to true, and of a field that occurs twice the later value counts.
bool ApplyField(SnapshotContent &content, std::string_view name, std::string_view value)
{
    if (name == "caption") {
        content.caption = QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
    } else if (name == "selection") {
        std::uint64_t anchor = 0;
        std::uint64_t caret = 0;
        if (!ParseNumbers(value, {&anchor, &caret}))
            return false;
        content.anchor = anchor;
        content.caret = caret;
    } else if (name == "format") {
        std::uint64_t utf8 = 0;
        std::uint64_t lf = 0;
        std::uint64_t mark = 0;
        if (!ParseNumbers(value, {&utf8, &lf, &mark}))
            return false;
        // "0 1 0" becomes Windows-1252 with LF line breaks and no byte order mark.
        content.format
            = core::TextFormat{utf8 ? core::TextEncoding::Utf8 : core::TextEncoding::Windows1252,
                               lf ? core::LineBreakStyle::Lf : core::LineBreakStyle::CrLf,
                               mark != 0};
    } else if (name == "file") {
        std::uint64_t existed = 0;
        FileIdentity file;
        std::uint64_t size = 0;
        std::uint64_t modified = 0;
        if (!ParseNumbers(value, {&existed, &file.device, &file.inode, &size, &modified}))
            return false;
        file.existed = existed != 0;
        // Undoes the casts in SnapshotHead: a time of -1 is written as 18446744073709551615 and
        // comes back as -1.
        file.size = static_cast<std::int64_t>(size);
        file.modifiedNs = static_cast<std::int64_t>(modified);
        content.file = file;
    }
    return true;
}

} // namespace

// textLength must be the exact number of text bytes in the file, because ReadSnapshotHead checks
// it against the file's size. A missing file or format leaves out its field, and the reader then
// leaves that optional empty.
std::string SnapshotHead(const SnapshotContent &content, std::size_t textLength)
{
    std::string head(FormatLine);
    AddField(head, "caption", content.caption.toUtf8().toStdString());
    AddField(head, "selection", Numbers({content.anchor, content.caret}));
    if (const std::optional<FileIdentity> &file = content.file) {
        AddField(head,
                 "file",
                 Numbers({file->existed,
                          file->device,
                          file->inode,
                          static_cast<std::uint64_t>(file->size),
                          static_cast<std::uint64_t>(file->modifiedNs)}));
    }
    if (const std::optional<core::TextFormat> &format = content.format) {
        AddField(head,
                 "format",
                 Numbers({format->encoding == core::TextEncoding::Utf8,
                          format->lineBreaks == core::LineBreakStyle::Lf,
                          format->byteOrderMark}));
    }
    // Written without AddField, as just the length goes in here and the text follows separately.
    // It has to be the last field, since the reader stops at it.
    head.append("text ").append(std::to_string(textLength)).append("\n");
    return head;
}

std::string SnapshotTail()
{
    // The first line break closes the text; the rest is a field "end" of length 0 with its own
    // closing break.
    return "\nend 0\n\n";
}

std::optional<SnapshotFile> ReadSnapshotHead(const QByteArray &path)
{
    // O_NOFOLLOW refuses a symbolic link under this name, and O_NONBLOCK keeps the open from
    // waiting on a pipe that has no writer; the S_ISREG test then turns the pipe away.
    const Descriptor fd(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info;
    if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    std::string bytes(LongestHead, '\0');
    const ssize_t got = ::pread(fd.get(), bytes.data(), bytes.size(), 0);
    if (got < 0)
        return std::nullopt;
    // Drops the zero filler after a short read, so that just bytes of the file are parsed. head,
    // name and the values are views into bytes, which must not change from here on.
    bytes.resize(static_cast<std::size_t>(got));
    std::string_view head = bytes;
    if (!head.starts_with(FormatLine))
        return std::nullopt;
    head.remove_prefix(FormatLine.size());
    SnapshotFile file;
    file.path = path;
    for (;;) {
        std::string_view name;
        std::uint64_t length = 0;
        if (!ParseFieldLine(head, name, length))
            return std::nullopt;
        if (name == "text") {
            // bytes starts at offset 0 of the file and head is its unparsed rest, so the
            // difference is the text's offset: 500 bytes read with 380 left puts the text at 120.
            file.textOffset = static_cast<off_t>(bytes.size() - head.size());
            file.textLength = length;
            const std::string tail = SnapshotTail();
            // Whole only when the file ends with the end mark right after the text.
            std::string end(tail.size(), '\0');
            // For a text of 20 bytes at offset 120 the end mark starts at 140, and with its 8
            // bytes the file must be exactly 148 bytes long.
            const off_t at = file.textOffset + static_cast<off_t>(length);
            if (info.st_size != at + static_cast<off_t>(tail.size())
                || ::pread(fd.get(), end.data(), end.size(), at) != static_cast<ssize_t>(end.size())
                || end != tail)
                return std::nullopt;
            return file;
        }
        if (head.size() < length + 1 || head[length] != '\n'
            || !ApplyField(file.content, name, head.substr(0, length)))
            return std::nullopt;
        head.remove_prefix(length + 1);
    }
}

// Opens the file again by its path, so a snapshot that has gone since its head was read ends in
// the reason for error. An empty text gives an empty string, not nullopt.
std::optional<std::string> ReadSnapshotText(const SnapshotFile &file, QString &error)
{
    const Descriptor fd(::open(file.path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid()) {
        error = Reason(errno);
        return std::nullopt;
    }
    std::string text;
    try {
        // Room for the first edits, as a file read for a window has.
        text.reserve(file.textLength + file.textLength / 256 + 4096);
        // Comes after reserve, so the extra room stays: a text of 1048576 bytes gets room for at
        // least 1056768.
        text.resize(file.textLength);
    } catch (const std::bad_alloc &) {
        error = QString::fromLatin1(platform::NotEnoughMemoryReason);
        return std::nullopt;
    }
    std::size_t done = 0;
    // A read may give fewer bytes than asked for, so each round goes on from done, in the file and
    // in the string alike.
    while (done < text.size()) {
        const ssize_t got = ::pread(fd.get(),
                                    text.data() + done,
                                    std::min(text.size() - done, LargestTransfer),
                                    file.textOffset + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        // A read of 0 bytes means that the file ends before the text does; it sets no errno, hence
        // the message of its own.
        if (got <= 0) {
            error = got < 0 ? Reason(errno) : QStringLiteral("The snapshot was cut short");
            return std::nullopt;
        }
        done += static_cast<std::size_t>(got);
    }
    return text;
}

} // namespace documents
