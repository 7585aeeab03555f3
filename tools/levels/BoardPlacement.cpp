// Putting the elements of a level on its board.
#include "BoardPlacement.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool contains(const std::vector<Cell>& cells, const Cell& cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

std::string stoneSymbol(int layers) {
    return std::string(1, static_cast<char>('A' + std::clamp(layers, 1, 5) - 1));
}

} // namespace

bool BoardPlacement::isFree(int col, int row) const {
    if (!m_plan.playable(col, row)) return false;
    return m_plan.symbol[col][row] == "*" && m_plan.lock[col][row] == 0 && m_plan.oil[col][row] == 0 &&
           m_plan.tool[col][row] == 0 && m_plan.timer[col][row] == 0 && m_plan.covered[col][row] == 0 &&
           m_plan.onRoad[col][row] == 0;
}

std::vector<Cell> BoardPlacement::pickCells(int count, int rowMin, int rowMax) {
    std::vector<Cell> candidates;
    for (int row = std::max(0, rowMin); row <= std::min(rowMax, m_plan.rows - 1); ++row)
        for (int col = 0; col < m_plan.cols; ++col)
            if (isFree(col, row) && !contains(m_plan.exits, Cell{col, row}))
                candidates.push_back(Cell{col, row});
    m_random.shuffle(candidates);
    std::vector<Cell> taken;
    for (const Cell& cell : candidates) {
        if (static_cast<int>(taken.size()) >= count) break;
        if (contains(taken, cell)) continue;
        taken.push_back(cell);
        const Cell mirror{m_plan.cols - 1 - cell.col, cell.row};
        if (static_cast<int>(taken.size()) < count && mirror != cell && isFree(mirror.col, mirror.row) &&
            !contains(taken, mirror) && !contains(m_plan.exits, mirror))
            taken.push_back(mirror);
    }
    return taken;
}

std::vector<Cell> BoardPlacement::placeStones(int count, int minLayer, int maxLayer) {
    std::vector<Cell> cells = pickCells(count, 0, topRowForBlockers() - 1);
    for (size_t i = 0; i < cells.size(); ++i) {
        // A cell and its mirror image share their layers.
        if (i % 2 == 0 || cells[i].row != cells[i - 1].row)
            m_plan.symbol[cells[i].col][cells[i].row] =
                stoneSymbol(m_random.range(minLayer, std::max(minLayer, maxLayer)));
        else
            m_plan.symbol[cells[i].col][cells[i].row] = m_plan.symbol[cells[i - 1].col][cells[i - 1].row];
    }
    return cells;
}

std::vector<Cell> BoardPlacement::placeOilStones(int count) {
    std::vector<Cell> cells = pickCells(count, 0, topRowForBlockers() - 1);
    for (const Cell& cell : cells)
        m_plan.symbol[cell.col][cell.row] = "F";
    return cells;
}

std::vector<Cell> BoardPlacement::placeChocolate(int count, bool twoLayers) {
    // Chocolate starts low, in the corners, and spreads from there.
    std::vector<Cell> cells = pickCells(count, 0, 1);
    for (const Cell& cell : cells)
        m_plan.symbol[cell.col][cell.row] = twoLayers && m_random.chance(50) ? "I" : "H";
    return cells;
}

std::vector<Cell> BoardPlacement::placeMoveStones(int count, bool twoLayers) {
    std::vector<Cell> cells = pickCells(count, m_plan.rows / 2, m_plan.rows - 1);
    for (const Cell& cell : cells)
        m_plan.symbol[cell.col][cell.row] = twoLayers && m_random.chance(40) ? "K" : "J";
    return cells;
}

std::vector<Cell> BoardPlacement::placeLocks(int count, int maxLevel) {
    std::vector<Cell> cells = pickCells(count, 0, topRowForBlockers());
    for (const Cell& cell : cells)
        m_plan.lock[cell.col][cell.row] = m_random.range(1, maxLevel);
    return cells;
}

std::vector<Cell> BoardPlacement::placeOil(int count, int maxLevel) {
    std::vector<Cell> cells = pickCells(count, 0, topRowForBlockers());
    for (const Cell& cell : cells)
        m_plan.oil[cell.col][cell.row] = m_random.range(1, maxLevel);
    return cells;
}

std::vector<Cell> BoardPlacement::placeJelly(int count, int maxLevel) {
    // Three layouts: a band from the bottom, a patch round the middle, or a scatter.
    const int layout = m_random.range(0, 2);
    const float midCol = (m_plan.cols - 1) / 2.0f, midRow = (m_plan.rows - 1) / 2.0f;
    struct Scored {
        Cell cell;
        float score;
    };
    std::vector<Scored> candidates;
    for (int row = 0; row < m_plan.rows; ++row)
        for (int col = 0; col < m_plan.cols; ++col) {
            if (!m_plan.playable(col, row) || m_plan.symbol[col][row] != "*" ||
                m_plan.covered[col][row] != 0 || m_plan.onRoad[col][row] != 0)
                continue;
            const float side = std::abs(col - midCol);
            float score = 0.0f;
            if (layout == 0)
                score = row * 10.0f + side;
            else if (layout == 1)
                score = side + std::abs(row - midRow);
            else
                score = static_cast<float>(m_random.range(0, 999)) + (col > midCol ? 0.5f : 0.0f);
            candidates.push_back(Scored{Cell{col, row}, score});
        }
    if (layout == 2) // mirror the scatter: a cell on the right takes its left partner's score
        for (Scored& s : candidates)
            if (s.cell.col > midCol)
                for (const Scored& o : candidates)
                    if (o.cell.col == m_plan.cols - 1 - s.cell.col && o.cell.row == s.cell.row)
                        s.score = o.score + 0.5f;
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Scored& a, const Scored& b) { return a.score < b.score; });
    std::vector<Cell> cells;
    for (const Scored& s : candidates) {
        if (static_cast<int>(cells.size()) >= count) break;
        cells.push_back(s.cell);
    }
    for (size_t i = 0; i < cells.size(); ++i)
        m_plan.jelly[cells[i].col][cells[i].row] = (maxLevel > 1 && i < cells.size() / 3) ? 2 : 1;
    return cells;
}

std::vector<Cell> BoardPlacement::placeTimeBombs(int count, int moves) {
    std::vector<Cell> cells = pickCells(count, m_plan.rows / 2, m_plan.rows - 1);
    const int countdown = std::clamp(moves * 2 / 3, 10, 25);
    for (const Cell& cell : cells)
        m_plan.timer[cell.col][cell.row] = countdown + m_random.range(0, 3);
    return cells;
}

std::vector<Cell> BoardPlacement::placeTools(int count, bool withColourClearer, bool extraMoves) {
    std::vector<int> codes = {1, 2, 4};
    if (withColourClearer) codes.push_back(5);
    std::vector<Cell> cells = pickCells(count + (extraMoves ? 1 : 0), 1, m_plan.rows - 1);
    for (size_t i = 0; i < cells.size(); ++i)
        m_plan.tool[cells[i].col][cells[i].row] =
            (extraMoves && i + 1 == cells.size()) ? 9 : m_random.pick(codes);
    return cells;
}

std::vector<Cell> BoardPlacement::placeSquares(int count, const char* symbol) {
    auto squareFree = [&](int col, int row) {
        for (int dc = 0; dc < 2; ++dc)
            for (int dr = 0; dr < 2; ++dr)
                if (!isFree(col + dc, row + dr) || contains(m_plan.exits, Cell{col + dc, row + dr}))
                    return false;
        return true;
    };
    auto put = [&](int col, int row, std::vector<Cell>& out) {
        m_plan.symbol[col][row] = symbol;
        for (int dc = 0; dc < 2; ++dc)
            for (int dr = 0; dr < 2; ++dr) {
                m_plan.covered[col + dc][row + dr] = 1;
                out.push_back(Cell{col + dc, row + dr});
            }
    };
    std::vector<Cell> anchors;
    for (int row = 1; row + 1 <= topRowForBlockers() - 1; ++row)
        for (int col = 0; col + 1 < m_plan.cols; ++col)
            anchors.push_back(Cell{col, row});
    m_random.shuffle(anchors);
    std::vector<Cell> cells;
    int placed = 0;
    for (const Cell& a : anchors) {
        if (placed >= count) break;
        if (!squareFree(a.col, a.row)) continue;
        put(a.col, a.row, cells);
        ++placed;
        const int mirrorCol = m_plan.cols - 2 - a.col;
        if (placed < count && mirrorCol != a.col && squareFree(mirrorCol, a.row)) {
            put(mirrorCol, a.row, cells);
            ++placed;
        }
    }
    return cells;
}

std::vector<Cell> BoardPlacement::placeRoad() {
    for (int attempt = 0; attempt < 40; ++attempt) {
        const int w = m_random.range(3, std::min(5, m_plan.cols));
        const int h = m_random.range(2, 3);
        if (w > m_plan.cols || h + 2 > m_plan.rows) continue;
        const int c0 = m_random.range(0, m_plan.cols - w), r0 = m_random.range(1, m_plan.rows - h - 1);
        const int c1 = c0 + w - 1, r1 = r0 + h - 1;
        // Clockwise round the rectangle, seen from above: along the bottom, up, back along the top, down.
        std::vector<Cell> loop;
        for (int c = c0; c <= c1; ++c)
            loop.push_back(Cell{c, r0});
        for (int r = r0 + 1; r <= r1; ++r)
            loop.push_back(Cell{c1, r});
        for (int c = c1 - 1; c >= c0; --c)
            loop.push_back(Cell{c, r1});
        for (int r = r1 - 1; r > r0; --r)
            loop.push_back(Cell{c0, r});
        bool ok = true;
        for (const Cell& cell : loop)
            ok = ok && isFree(cell.col, cell.row) && m_plan.jelly[cell.col][cell.row] == 0;
        if (!ok) continue;
        for (const Cell& cell : loop)
            m_plan.onRoad[cell.col][cell.row] = 1;
        m_plan.roads.push_back(loop);
        return loop;
    }
    return {};
}

std::vector<Cell> BoardPlacement::placeBars(int count) {
    std::vector<Cell> cells;
    for (int attempt = 0; attempt < 60 && static_cast<int>(m_plan.bars.size()) < count; ++attempt) {
        const Cell a{m_random.range(0, m_plan.cols - 1), m_random.range(0, m_plan.rows - 1)};
        const bool across = m_random.chance(50);
        const Cell b{a.col + (across ? 1 : 0), a.row + (across ? 0 : 1)};
        if (!m_plan.playable(a.col, a.row) || !m_plan.playable(b.col, b.row)) continue;
        bool seen = false;
        for (const Bar& bar : m_plan.bars)
            seen = seen || (bar.a == a && bar.b == b);
        if (seen) continue;
        m_plan.bars.push_back(Bar{a, b});
        cells.push_back(a);
        cells.push_back(b);
        // The mirror image, so the walls look planned.
        const Cell ma{m_plan.cols - 1 - b.col, b.row}, mb{m_plan.cols - 1 - a.col, a.row};
        const Cell mirrorA = across ? ma : Cell{m_plan.cols - 1 - a.col, a.row};
        const Cell mirrorB = across ? mb : Cell{m_plan.cols - 1 - b.col, b.row};
        if (static_cast<int>(m_plan.bars.size()) < count && !(mirrorA == a && mirrorB == b)) {
            m_plan.bars.push_back(Bar{mirrorA, mirrorB});
            cells.push_back(mirrorA);
            cells.push_back(mirrorB);
        }
    }
    return cells;
}

std::vector<Cell> BoardPlacement::placeMonster(int cageLayers) {
    // The monster climbs one row a move once it is free, so it starts at the bottom in a cage of stones.
    const int c = m_plan.cols / 2;
    const Cell cage[] = {{c - 1, 0}, {c + 1, 0}, {c - 1, 1}, {c, 1}, {c + 1, 1}};
    if (!isFree(c, 0)) return {};
    for (const Cell& cell : cage)
        if (!isFree(cell.col, cell.row)) return {};
    m_plan.symbol[c][0] = "N";
    for (const Cell& cell : cage)
        m_plan.symbol[cell.col][cell.row] = stoneSymbol(cageLayers);
    return {Cell{c, 0}};
}

std::vector<Cell> BoardPlacement::placeExits() {
    if (m_plan.exits.empty())
        for (int col = 0; col < m_plan.cols; ++col)
            for (int row = 0; row < m_plan.rows; ++row)
                if (m_plan.playable(col, row)) {
                    m_plan.exits.push_back(Cell{col, row});
                    break;
                }
    return {};
}

std::vector<Cell> BoardPlacement::placeDropItem(const char* symbol) {
    const int mid = m_plan.cols / 2;
    for (int offset = 0; offset < m_plan.cols; ++offset) {
        const int col = (offset % 2 == 0) ? mid + offset / 2 : mid - 1 - offset / 2;
        for (int row = m_plan.rows - 3; row >= 2; --row)
            if (isFree(col, row) && isFree(col, row - 1)) {
                m_plan.symbol[col][row] = symbol;
                return {Cell{col, row}};
            }
    }
    return {};
}
