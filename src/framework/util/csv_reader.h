#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/routine.h"

namespace zentrox {

/// A table of comma-separated rows, each known by its first cell. Empty cells are dropped.
class CsvReader {
public:
    /// A key that comes twice is logged as an error, and the rows from there on are left out.
    void ReadText(std::string_view text);
    /// A file that cannot be read gives no rows.
    void ReadFile(const std::filesystem::path& path);
    /// Reads a "file://" address or a plain path in the next frame. The reader must outlive the routine.
    Routine ReadUrl(std::string url, std::function<void()> onFinished);

    int Count() const { return static_cast<int>(_rows.size()); }
    /// Column 0 is the key. Empty outside the table.
    std::string Get(int row, int column) const;
    /// Index 0 is the cell after the key. Logged, and empty, when there is no such cell.
    std::string Get(std::string_view key, int index) const;

private:
    using Row = std::vector<std::string>;

    const Row* Find(std::string_view key) const;

    std::vector<Row> _rows;
};

}  // namespace zentrox
