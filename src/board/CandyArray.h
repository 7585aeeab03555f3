// A process-wide list of board elements in insertion order, with a per-cell index of its first element.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class CandyBlock;

// Holds references to elements in insertion order. A lookup array (pieces, covers, masks, frame
// parts) also keeps, for every cell, the first element in insertion order standing there; the
// index is updated whenever an element of the array changes its cell, so a lookup is one read.
// Work lists hold pieces that also stand in a lookup array and keep no index.
class CandyArray final {
public:
    // Cells 0 .. kIndexedCells - 1 are indexed: nine columns of up to nine board rows plus the
    // virtual rows above the board where new pieces start. Other cells are found by a scan.
    static constexpr int kIndexedCells = 128;

    // The index's cells as words of bits, 64 cells a word (cell 0 is the lowest bit of word 0).
    static constexpr int kCellWords = kIndexedCells / 64;

    explicit CandyArray(bool bLookup) : m_bLookup(bLookup) {
        m_vFirst.fill(nullptr);
        m_vCount.fill(0);
        m_vOccupied.fill(0);
    }
    ~CandyArray();
    CandyArray(const CandyArray&) = delete;
    CandyArray& operator=(const CandyArray&) = delete;

    void pushBack(CandyBlock* pElement);
    bool contains(const CandyBlock* pElement) const;
    // Takes the element out (the first time it is found); false when it was not in the list.
    bool erase(CandyBlock* pElement);
    void clear();

    // The first element, in insertion order, whose cell is nCell; null when none. Only for lookup
    // arrays.
    CandyBlock* first(int32_t nCell) const;
    // Of the indexed cells of word nWord, those where first() is not null, a bit each. Only for
    // lookup arrays.
    uint64_t occupiedCells(int nWord) const { return m_vOccupied[static_cast<size_t>(nWord)]; }

    size_t size() const { return m_vItems.size(); }
    bool empty() const { return m_vItems.empty(); }
    CandyBlock* at(size_t i) const { return m_vItems[i]; }
    CandyBlock* front() const { return m_vItems.front(); }
    std::vector<CandyBlock*>::const_iterator begin() const { return m_vItems.begin(); }
    std::vector<CandyBlock*>::const_iterator end() const { return m_vItems.end(); }
    // A copy, for loops whose body may change the array.
    std::vector<CandyBlock*> snapshot() const { return m_vItems; }

    // Called by an element of this lookup array when its cell changes.
    void moved(CandyBlock* pElement, int32_t nOldCell, int32_t nNewCell);

private:
    static bool indexed(int32_t nCell) { return nCell >= 0 && nCell < kIndexedCells; }
    void addToCell(CandyBlock* pElement, int32_t nCell);
    void removeFromCell(CandyBlock* pElement, int32_t nCell);
    CandyBlock* scanFirst(int32_t nCell) const;

    bool m_bLookup;
    uint64_t m_nNextSeq = 1;
    std::vector<CandyBlock*> m_vItems;
    std::array<CandyBlock*, kIndexedCells> m_vFirst;
    std::array<uint16_t, kIndexedCells> m_vCount;
    std::array<uint64_t, kCellWords> m_vOccupied; // follows m_vFirst: a bit where it is not null
};

inline CandyBlock* CandyArray::first(int32_t nCell) const {
    if (!indexed(nCell)) {
        return scanFirst(nCell);
    }
    return m_vFirst[static_cast<size_t>(nCell)];
}
