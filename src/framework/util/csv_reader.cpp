/*
 * Parses comma-separated text into rows and finds cells by position or by key. Files and addresses
 * all end in ReadText, which discards the earlier rows and takes one row at a time off the text.
 * Rows without cells are not stored, so a lookup can read the front of any row.
 */
#include "framework/util/csv_reader.h"

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/text.h"

namespace zentrox {
namespace {

constexpr char kDelimiter = ',';
constexpr char kQuote = '"';

std::string Unquote(std::string_view cell) {
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    if (cell.size() > 1 && cell.front() == kQuote && cell.back() == kQuote) {
        cell = cell.substr(1, cell.size() - 2);
    }
    // Inside a cell a doubled quote stands for one, so "a""b" comes out as a"b.
    return ReplaceAll(std::string(cell), "\"\"", "\"");
}

/// Takes one row off the front of the text. Quotes shelter commas and line breaks.
std::vector<std::string> TakeRow(std::string_view& text) {
    std::vector<std::string> cells;
    bool isQuoted = false;
    size_t start = 0;
    for (size_t index = 0;; ++index) {
        // The end of the text is tested first, so text[index] is not read beyond it. It also ends
        // a row whose quote was never closed.
        const bool endsRow = index == text.size() || (!isQuoted && text[index] == '\n');
        if (endsRow || (!isQuoted && text[index] == kDelimiter)) {
            // Dropping an empty cell moves the later ones left: a,,b gives two cells, with b in
            // column 1.
            if (std::string cell = Unquote(text.substr(start, index - start)); !cell.empty()) {
                cells.push_back(std::move(cell));
            }
            start = index + 1;
        } else if (text[index] == kQuote) {
            // A doubled quote flips this twice and so leaves the state unchanged.
            isQuoted = !isQuoted;
        }
        if (endsRow) {
            // At the end of the text start is size + 1, and remove_prefix must not be given more
            // than the size.
            text.remove_prefix(std::min(start, text.size()));
            return cells;
        }
    }
}

}  // namespace

void CsvReader::ReadText(std::string_view text) {
    _rows.clear();
    // The loop's views point into this string, so it has to live as long as the loop.
    const std::string lines = ReplaceAll(std::string(text), "\r\n", "\n");
    for (std::string_view rest = lines; !rest.empty();) {
        Row row = TakeRow(rest);
        if (row.empty()) {
            continue;
        }
        if (Find(row.front())) {
            Log::Error("The key \"{0}\" begins two rows of a table", row.front());
            return;
        }
        _rows.push_back(std::move(row));
    }
}

// The qualified name is needed because the member function hides the free one.
void CsvReader::ReadFile(const std::filesystem::path& path) { ReadText(zentrox::ReadFile(path).value_or("")); }

Routine CsvReader::ReadUrl(std::string url, std::function<void()> onFinished) {
    constexpr std::string_view kFileScheme = "file://";
    co_await NextFrame{};
    ReadFile(url.starts_with(kFileScheme) ? url.substr(kFileScheme.size()) : url);
    // This is also called when the file could not be read, with no rows in the table. An empty
    // function would throw here.
    onFinished();
}

std::string CsvReader::Get(int row, int column) const {
    const bool exists = row >= 0 && row < Count() && column >= 0 && column < std::ssize(_rows[row]);
    return exists ? _rows[row][column] : "";
}

std::string CsvReader::Get(std::string_view key, int index) const {
    const Row* row = Find(key);
    // The key takes up the first cell, so a row of three cells accepts only the indexes 0 and 1.
    if (!row || index < 0 || index >= std::ssize(*row) - 1) {
        Log::Info("key:{0} is Not Fonund", key);
        return "";
    }
    return (*row)[index + 1];
}

// The pointer leads into _rows and is valid only until the rows change.
const CsvReader::Row* CsvReader::Find(std::string_view key) const {
    const auto found = std::ranges::find_if(_rows, [key](const Row& row) { return row.front() == key; });
    return found == _rows.end() ? nullptr : &*found;
}

}  // namespace zentrox
