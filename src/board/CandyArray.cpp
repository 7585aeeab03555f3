// A list of board elements in insertion order with a per-cell index of the first one.
#include "board/CandyArray.h"

#include "board/CandyBlock.h"

#include <algorithm>

CandyArray::~CandyArray() {
    clear();
}

void CandyArray::pushBack(CandyBlock* pElement) {
    if (!pElement) {
        return;
    }
    pElement->retain();
    m_vItems.push_back(pElement);
    if (m_bLookup) {
        // An element stands in one lookup array at a time.
        if (pElement->m_pHome && pElement->m_pHome != this) {
            pElement->m_pHome->erase(pElement);
        }
        pElement->m_pHome = this;
        pElement->m_nSeq = m_nNextSeq++;
        addToCell(pElement, pElement->getIndex());
    }
}

bool CandyArray::contains(const CandyBlock* pElement) const {
    if (!pElement) {
        return false;
    }
    if (m_bLookup) {
        return pElement->m_pHome == this;
    }
    return std::find(m_vItems.begin(), m_vItems.end(), pElement) != m_vItems.end();
}

bool CandyArray::erase(CandyBlock* pElement) {
    auto it = std::find(m_vItems.begin(), m_vItems.end(), pElement);
    if (it == m_vItems.end()) {
        return false;
    }
    m_vItems.erase(it);
    if (m_bLookup && pElement->m_pHome == this) {
        pElement->m_pHome = nullptr;
        removeFromCell(pElement, pElement->getIndex());
    }
    pElement->release();
    return true;
}

void CandyArray::clear() {
    if (m_vItems.empty() && !m_bLookup) {
        return; // a work list keeps no index: nothing to clear (the usual case, many times a frame)
    }
    // Released from a list of their own, as a release may end an element; the room is kept after.
    std::vector<CandyBlock*> items;
    items.swap(m_vItems);
    for (CandyBlock* p : items) {
        if (m_bLookup && p->m_pHome == this) {
            p->m_pHome = nullptr;
        }
        p->release();
    }
    if (m_vItems.empty()) {
        items.clear();
        m_vItems.swap(items);
    }
    if (m_bLookup) {
        m_vFirst.fill(nullptr);
        m_vCount.fill(0);
        m_vOccupied.fill(0);
    }
}

CandyBlock* CandyArray::scanFirst(int32_t nCell) const {
    for (CandyBlock* p : m_vItems) {
        if (p->getIndex() == nCell) {
            return p;
        }
    }
    return nullptr;
}

void CandyArray::addToCell(CandyBlock* pElement, int32_t nCell) {
    if (!indexed(nCell)) {
        return;
    }
    ++m_vCount[nCell];
    CandyBlock* cur = m_vFirst[nCell];
    if (!cur || pElement->m_nSeq < cur->m_nSeq) {
        m_vFirst[nCell] = pElement;
    }
    m_vOccupied[static_cast<size_t>(nCell) / 64] |= uint64_t{1} << (nCell % 64);
}

void CandyArray::removeFromCell(CandyBlock* pElement, int32_t nCell) {
    if (!indexed(nCell)) {
        return;
    }
    if (m_vCount[nCell] > 0) {
        --m_vCount[nCell];
    }
    if (m_vFirst[nCell] == pElement) {
        m_vFirst[nCell] = m_vCount[nCell] > 0 ? scanFirst(nCell) : nullptr;
        if (!m_vFirst[nCell]) {
            m_vOccupied[static_cast<size_t>(nCell) / 64] &= ~(uint64_t{1} << (nCell % 64));
        }
    }
}

void CandyArray::moved(CandyBlock* pElement, int32_t nOldCell, int32_t nNewCell) {
    removeFromCell(pElement, nOldCell);
    addToCell(pElement, nNewCell);
}
