// Any text as a workbook cell name: a cell inside the sheet or nothing, and a
// cell's name reads back as the same cell.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "vantrel/monitor/workbook/cell_address.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace vantrel::workbook;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto cell = ParseCellName(text);
    if (!cell) return 0;
    if (cell->row < 1 || cell->row > kMaxRows || cell->column < 1 || cell->column > kMaxColumns) __builtin_trap();
    if (ParseCellName(CellName(*cell)) != cell) __builtin_trap();
    return 0;
}
