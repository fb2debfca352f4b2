#include "engine/catalog/model_catalog.h"

#include <cstring>

namespace {

// Model id -> catalog index and cost, in the order the catalog ships them;
// catalog_buildIdMap sorts it by model id once. The input model 610 stands
// twice; both rows name the same index, so the lookups agree either way.
TorsaCore_Model_Row g_modelRows[] = {
    {604, 71, 0}, {606, 72, 0}, {574, 13, 0}, {558, 14, 0}, {602, 54, 0}, {565, 16, 0}, {561, 12, 0},
    {534, 20, 0}, {580, 41, 0}, {576, 22, 0}, {517, 21, 0}, {581, 44, 0}, {589, 42, 0}, {587, 43, 0},
    {545, 15, 0}, {597, 53, 0}, {599, 19, 0}, {559, 18, 0}, {532, 17, 0}, {366, 24, 0}, {65, 34, 0},
    {236, 35, 0}, {226, 36, 0}, {146, 37, 0}, {413, 28, 0}, {405, 27, 0}, {409, 29, 0}, {447, 26, 0},
    {455, 31, 0}, {467, 25, 0}, {390, 30, 0}, {239, 39, 0}, {493, 40, 0}, {385, 32, 0}, {480, 23, 0},
    {430, 33, 0}, {1, 38, 0},     {341, 52, 0}, {351, 68, 0}, {339, 49, 0}, {337, 56, 0}, {335, 51, 0},
    {343, 58, 0}, {353, 66, 0}, {326, 50, 0}, {355, 70, 0}, {347, 63, 0}, {349, 64, 0}, {345, 60, 0},
    {500, 48, 0}, {504, 67, 0}, {494, 45, 0}, {495, 55, 0}, {498, 47, 0}, {496, 57, 0}, {503, 65, 0},
    {497, 46, 0}, {505, 69, 0}, {501, 61, 0}, {502, 62, 0}, {499, 59, 0}, {629, 2, 0},  {657, 3, 0},
    {665, 4, 0},  {676, 5, 0},  {685, 6, 0},  {695, 7, 0},  {610, 8, 0},  {610, 8, 0},  {660, 9, 0},
};
constexpr int32_t kModelRows = static_cast<int32_t>(sizeof g_modelRows / sizeof g_modelRows[0]);

int32_t g_idOfIndex[TORSACORE_CATALOG_INDICES];
const TorsaCore_Group_Row* g_rowOfIndex[TORSACORE_CATALOG_INDICES];

// {id, name, kind, sub-kind, count A, parameters, count C, flag 1, meter}
const TorsaCore_Catalogue_Row g_catalogue[] = {
    {1, "Model 1", 9, 1, 12, 12, 12, 0, 0},
    {65, "Model 65", 8, 1, 19, 19, 19, 0, 0},
    {146, "Model 146", 8, 1, 10, 20, 20, 0, 0},
    {226, "Model 226", 8, 1, 11, 16, 16, 0, 0},
    {236, "Model 236", 8, 1, 11, 19, 19, 0, 0},
    {239, "Model 239", 6, 1, 13, 13, 13, 0, 0},
    {841, "Model 841", 6, 1, 12, 12, 12, 0, 0},
    {859, "Model 859", 6, 1, 5, 5, 5, 0, 0},
    {326, "Model 326", 9, 1, 9, 9, 9, 0, 0},
    {335, "Model 335", 9, 1, 9, 9, 9, 0, 0},
    {337, "Model 337", 9, 1, 9, 9, 9, 0, 0},
    {339, "Model 339", 9, 1, 9, 9, 9, 0, 0},
    {341, "Model 341", 9, 1, 9, 9, 9, 0, 0},
    {343, "Model 343", 9, 1, 9, 9, 9, 0, 0},
    {345, "Model 345", 9, 1, 9, 9, 9, 0, 0},
    {347, "Model 347", 9, 1, 9, 9, 9, 0, 0},
    {349, "Model 349", 9, 1, 9, 9, 9, 0, 0},
    {351, "Model 351", 9, 1, 9, 9, 9, 0, 0},
    {353, "Model 353", 9, 1, 9, 9, 9, 0, 0},
    {355, "Model 355", 9, 1, 9, 9, 9, 0, 0},
    {366, "Model 366", 5, 0, 8, 8, 8, 0, 1},
    {385, "Model 385", 7, 0, 3, 5, 5, 0, 0},
    {390, "Model 390", 4, 0, 5, 5, 5, 0, 0},
    {405, "Model 405", 4, 0, 3, 3, 3, 0, 0},
    {409, "Model 409", 4, 0, 3, 3, 3, 0, 0},
    {413, "Model 413", 4, 0, 6, 6, 6, 0, 0},
    {447, "Model 447", 4, 0, 3, 3, 3, 0, 0},
    {455, "Model 455", 4, 0, 8, 8, 8, 0, 0},
    {467, "Model 467", 4, 0, 4, 4, 4, 0, 0},
    {430, "Model 430", 10, 0, 5, 5, 5, 0, 0},
    {480, "Model 480", 13, 0, 5, 5, 5, 0, 0},
    {493, "Model 493", 20, 5, 5, 5, 5, 0, 0},
    {494, "Model 494", 19, 5, 7, 7, 8, 0, 0},
    {495, "Model 495", 19, 5, 7, 7, 8, 0, 0},
    {496, "Model 496", 19, 5, 7, 7, 8, 0, 0},
    {497, "Model 497", 19, 5, 7, 7, 8, 0, 0},
    {498, "Model 498", 19, 5, 7, 7, 8, 0, 0},
    {499, "Model 499", 19, 5, 7, 7, 8, 0, 0},
    {500, "Model 500", 19, 5, 7, 7, 8, 0, 0},
    {501, "Model 501", 19, 5, 7, 7, 8, 0, 0},
    {502, "Model 502", 19, 5, 7, 7, 8, 0, 0},
    {503, "Model 503", 19, 5, 7, 7, 8, 0, 0},
    {504, "Model 504", 19, 5, 7, 7, 8, 0, 0},
    {505, "Model 505", 19, 5, 7, 7, 8, 0, 0},
    {517, "Model 517", 16, 2, 10, 10, 10, 0, 0},
    {532, "Model 532", 16, 2, 11, 11, 11, 0, 0},
    {534, "Model 534", 16, 2, 12, 12, 12, 0, 0},
    {545, "Model 545", 16, 2, 15, 14, 14, 0, 0},
    {558, "Model 558", 16, 2, 13, 13, 13, 0, 0},
    {559, "Model 559", 16, 2, 14, 14, 14, 0, 0},
    {561, "Model 561", 16, 2, 15, 15, 15, 0, 0},
    {565, "Model 565", 16, 2, 16, 16, 16, 0, 0},
    {574, "Model 574", 16, 2, 10, 10, 10, 0, 0},
    {576, "Model 576", 16, 2, 11, 11, 11, 0, 0},
    {580, "Model 580", 16, 2, 12, 12, 12, 0, 0},
    {581, "Model 581", 16, 2, 13, 13, 13, 0, 0},
    {587, "Model 587", 16, 2, 14, 14, 14, 0, 0},
    {589, "Model 589", 16, 2, 15, 15, 15, 0, 0},
    {597, "Model 597", 16, 2, 16, 16, 16, 0, 0},
    {599, "Model 599", 16, 2, 10, 10, 10, 0, 0},
    {602, "Model 602", 16, 2, 11, 11, 11, 0, 0},
    {604, "Model 604", 16, 2, 12, 12, 12, 0, 0},
    {606, "Model 606", 16, 2, 13, 13, 13, 0, 0},
    {610, "Input", 0, 7, 3, 3, 7, 0, 0},
    {629, "Join 629", 3, 7, 13, 13, 13, 0, 0},
    {657, "Join 657", 3, 7, 10, 10, 10, 0, 0},
    {660, "Output", 1, 7, 2, 2, 3, 0, 0},
    {665, "Split 665", 2, 7, 1, 2, 2, 0, 0},
    {685, "Split 685", 2, 7, 2, 3, 3, 0, 0},
    {695, "Split 695", 2, 7, 4, 5, 5, 0, 0},
    {676, "Split 676", 2, 9, 2, 3, 3, 0, 0},
};
constexpr int32_t kCatalogueRows = static_cast<int32_t>(sizeof g_catalogue / sizeof g_catalogue[0]);

#define IW_ROW(kind, id, index) {kind, id, -1, index, "Model " #id, 0x10000u, 0u}

const TorsaCore_Group_Row g_group2[] = {
    IW_ROW(1, 413, 28), IW_ROW(1, 405, 27), IW_ROW(1, 409, 29), IW_ROW(1, 447, 26),
    IW_ROW(1, 390, 30), IW_ROW(1, 455, 31), IW_ROW(1, 467, 25),
};
const TorsaCore_Group_Row g_group3[] = {IW_ROW(1, 366, 24)};
const TorsaCore_Group_Row g_group4[] = {IW_ROW(1, 239, 39)};
const TorsaCore_Group_Row g_group5[] = {IW_ROW(1, 385, 32)};
const TorsaCore_Group_Row g_group6[] = {
    IW_ROW(8, 236, 35), IW_ROW(8, 226, 36), IW_ROW(8, 146, 37), IW_ROW(8, 65, 34),
};
const TorsaCore_Group_Row g_group7[] = {IW_ROW(8, 1, 38)};
const TorsaCore_Group_Row g_group8[] = {IW_ROW(1, 430, 33)};
const TorsaCore_Group_Row g_group10[] = {IW_ROW(1, 480, 23)};
const TorsaCore_Group_Row g_group12[] = {
    IW_ROW(17, 604, 71), IW_ROW(17, 606, 72), IW_ROW(17, 574, 13), IW_ROW(17, 558, 14), IW_ROW(17, 602, 54),
    IW_ROW(17, 565, 16), IW_ROW(17, 561, 12), IW_ROW(17, 534, 20), IW_ROW(17, 580, 41), IW_ROW(17, 576, 22),
    IW_ROW(17, 517, 21), IW_ROW(17, 581, 44), IW_ROW(17, 589, 42), IW_ROW(17, 587, 43), IW_ROW(17, 545, 15),
    IW_ROW(17, 597, 53), IW_ROW(17, 599, 19), IW_ROW(17, 559, 18), IW_ROW(17, 532, 17),
};
const TorsaCore_Group_Row g_group15[] = {
    IW_ROW(1, 500, 48), IW_ROW(1, 504, 67), IW_ROW(1, 494, 45), IW_ROW(1, 495, 55), IW_ROW(1, 498, 47),
    IW_ROW(1, 496, 57), IW_ROW(1, 503, 65), IW_ROW(1, 497, 46), IW_ROW(1, 505, 69), IW_ROW(1, 501, 61),
    IW_ROW(1, 502, 62), IW_ROW(1, 499, 59), IW_ROW(8, 341, 52), IW_ROW(8, 351, 68), IW_ROW(8, 339, 49),
    IW_ROW(8, 337, 56), IW_ROW(8, 335, 51), IW_ROW(8, 343, 58), IW_ROW(8, 353, 66), IW_ROW(8, 326, 50),
    IW_ROW(8, 355, 70), IW_ROW(8, 347, 63), IW_ROW(8, 349, 64), IW_ROW(8, 345, 60),
};
const TorsaCore_Group_Row g_group16[] = {IW_ROW(20, 493, 40)};

#undef IW_ROW

#define IW_CELL(rows) {static_cast<int32_t>(sizeof rows / sizeof rows[0]), rows}
constexpr TorsaCore_Group_Cell kEmpty = {0, nullptr};

const TorsaCore_Group_Cell g_groups[TORSACORE_CATALOG_GROUPS][TORSACORE_CATALOG_COLUMNS] = {
    {kEmpty, kEmpty, kEmpty},           {kEmpty, kEmpty, kEmpty},
    {IW_CELL(g_group2), kEmpty, kEmpty}, {IW_CELL(g_group3), kEmpty, kEmpty},
    {IW_CELL(g_group4), kEmpty, kEmpty}, {IW_CELL(g_group5), kEmpty, kEmpty},
    {IW_CELL(g_group6), kEmpty, kEmpty}, {IW_CELL(g_group7), kEmpty, kEmpty},
    {IW_CELL(g_group8), kEmpty, kEmpty}, {kEmpty, kEmpty, kEmpty},
    {IW_CELL(g_group10), kEmpty, kEmpty}, {kEmpty, kEmpty, kEmpty},
    {IW_CELL(g_group12), kEmpty, kEmpty}, {kEmpty, kEmpty, kEmpty},
    {kEmpty, kEmpty, kEmpty},           {IW_CELL(g_group15), kEmpty, kEmpty},
    {IW_CELL(g_group16), kEmpty, kEmpty}, {kEmpty, kEmpty, kEmpty},
    {kEmpty, kEmpty, kEmpty},           {kEmpty, kEmpty, kEmpty},
};

#undef IW_CELL

bool rowMatches(const TorsaCore_Group_Row& row, const TorsaCore_Model_Key* key, bool matchKind) {
  if (matchKind) return row.blockKind == key->blockKind && row.modelId == key->modelId;
  return row.modelId == key->secondId;
}

const TorsaCore_Model_Row* findRow(int32_t modelId) {
  int32_t low = 0;
  int32_t high = kModelRows - 1;
  while (low <= high) {
    int32_t mid = low + (high - low) / 2;
    int32_t id = g_modelRows[mid].modelId;
    if (id == modelId) return &g_modelRows[mid];
    if (id < modelId) {
      low = mid + 1;
    } else {
      high = mid - 1;
    }
  }
  return nullptr;
}

int32_t classOfIndex(int32_t index) {
  if (index < 0 || index >= TORSACORE_CATALOG_INDICES) return TORSACORE_CLASS_NONE;
  if (index == 2 || index == 3) return TORSACORE_CLASS_JOIN;
  if (index >= 4 && index <= 7) return TORSACORE_CLASS_SPLIT;
  if (index == 10) return TORSACORE_CLASS_4;
  if (index == 11) return TORSACORE_CLASS_5;
  return TORSACORE_CLASS_BLOCK;
}

bool isTwoHalfKind(int32_t kind) { return kind == 16 || kind == 18; }

// A catalog index as a reference carries it: the markers pass as "none", a
// real index must name a map entry.
TorsaCore_Result idOfRefIndex(int32_t index, int32_t markerA, int32_t markerB, int32_t* outId) {
  if (index == markerA || index == markerB) return TORSACORE_OK;
  if (index < 0 || index >= TORSACORE_CATALOG_INDICES) return TORSACORE_E_BAD_MODEL;
  *outId = g_idOfIndex[index];
  return TORSACORE_OK;
}

}  // namespace

extern "C" {

TorsaCore_Result catalog_buildIdMap(void) {
  for (int32_t& id : g_idOfIndex) id = -1;
  for (int32_t i = 0; i < kModelRows; ++i) {
    int32_t index = g_modelRows[i].catalogIndex;
    if (index >= 0 && index < TORSACORE_CATALOG_INDICES) g_idOfIndex[index] = g_modelRows[i].modelId;
  }
  // Insertion sort: stable, and an already sorted table is left untouched.
  for (int32_t i = 1; i < kModelRows; ++i) {
    if (g_modelRows[i - 1].modelId <= g_modelRows[i].modelId) continue;
    TorsaCore_Model_Row row = g_modelRows[i];
    int32_t j = i;
    while (j > 0 && g_modelRows[j - 1].modelId > row.modelId) {
      g_modelRows[j] = g_modelRows[j - 1];
      --j;
    }
    g_modelRows[j] = row;
  }
  return TORSACORE_OK;
}

TorsaCore_Result catalog_buildIndexMap(void) {
  for (const TorsaCore_Group_Row*& row : g_rowOfIndex) row = nullptr;
  for (const auto& group : g_groups) {
    for (const TorsaCore_Group_Cell& cell : group) {
      for (int32_t r = 0; r < cell.rowCount; ++r) {
        const TorsaCore_Group_Row* row = &cell.rows[r];
        if (row->secondId != -1 || row->modelId == -1) continue;
        int32_t index = -1;
        TorsaCore_Result rc = catalog_findIndex(row->modelId, &index);
        if (rc < 0) return rc;
        if (index < 0 || index >= TORSACORE_CATALOG_INDICES) return TORSACORE_E_BAD_MODEL;
        g_rowOfIndex[index] = row;
      }
    }
  }
  return TORSACORE_OK;
}

TorsaCore_Result catalog_findIndex(int32_t modelId, int32_t* outIndex) {
  const TorsaCore_Model_Row* row = findRow(modelId);
  *outIndex = row ? row->catalogIndex : -1;
  return row ? TORSACORE_OK : TORSACORE_E_NOT_FOUND;
}

TorsaCore_Result catalog_findCost(int32_t modelId, int32_t* outCost) {
  const TorsaCore_Model_Row* row = findRow(modelId);
  if (!row) return TORSACORE_E_NOT_FOUND;
  *outCost = row->cost;
  return TORSACORE_OK;
}

TorsaCore_Result catalog_getModelCost(const TorsaCore_Model_Key* key, int32_t* outCost) {
  if (key->blockKind > 30) return TORSACORE_E_BAD_ARG;
  if (key->blockKind == 0) {
    *outCost = 0;
    return TORSACORE_OK;
  }
  int32_t cost = 0;
  TorsaCore_Result rc = catalog_findCost(key->modelId, &cost);
  if (rc < 0) return rc;
  if (isTwoHalfKind(key->blockKind)) {
    int32_t second = 0;
    rc = catalog_findCost(key->secondId, &second);
    if (rc < 0) return rc;
    cost += second;
  }
  *outCost = cost;
  return TORSACORE_OK;
}

bool catalog_isBelowBudget(int32_t units) { return units <= TORSACORE_COST_BUDGET; }

TorsaCore_Result catalog_idOfIndex(int32_t index, int32_t* outId) {
  if (index < 0 || index >= TORSACORE_CATALOG_INDICES) return TORSACORE_E_BAD_ARG;
  *outId = g_idOfIndex[index];
  return TORSACORE_OK;
}

const TorsaCore_Model_Row* catalog_modelRows(int32_t* outCount) {
  *outCount = kModelRows;
  return g_modelRows;
}

const TorsaCore_Catalogue_Row* catalog_rowOfId(int32_t modelId) {
  for (int32_t i = 0; i < kCatalogueRows; ++i) {
    if (g_catalogue[i].modelId == modelId) return &g_catalogue[i];
  }
  return nullptr;
}

const TorsaCore_Catalogue_Row* catalog_catalogueRows(int32_t* outCount) {
  *outCount = kCatalogueRows;
  return g_catalogue;
}

TorsaCore_Result catalog_getModelInfo(int32_t modelId, TorsaCore_Model_Info* outInfo) {
  const TorsaCore_Catalogue_Row* row = catalog_rowOfId(modelId);
  if (!row) return TORSACORE_E_NOT_FOUND;
  std::memset(outInfo, 0, sizeof *outInfo);
  outInfo->modelId = row->modelId;
  outInfo->kind = row->kind;
  outInfo->subKind = row->subKind;
  outInfo->countA = row->countA;
  outInfo->stereo = (row->kind == 8 || row->kind == 9 || row->kind == 18 || row->kind == 23) ? 1 : 0;
  outInfo->paramCount = row->paramCount;
  outInfo->flag1 = static_cast<uint8_t>(row->flag1);
  outInfo->meterFlag = row->meterFlag;
  return TORSACORE_OK;
}

bool catalog_findInGroup(const TorsaCore_Model_Key* key, bool matchKind, int32_t group, int32_t* outOrdinal,
                         int32_t* outColumn, int32_t* outRow) {
  if (group < 0 || group >= TORSACORE_CATALOG_GROUPS) return false;
  int32_t before = 0;
  for (int32_t c = 0; c < TORSACORE_CATALOG_COLUMNS; ++c) {
    const TorsaCore_Group_Cell& cell = g_groups[group][c];
    for (int32_t r = 0; r < cell.rowCount; ++r) {
      if (!rowMatches(cell.rows[r], key, matchKind)) continue;
      *outOrdinal = before + r + 1;
      *outColumn = c;
      *outRow = r;
      return true;
    }
    before += cell.rowCount;
  }
  return false;
}

TorsaCore_Result catalog_findInGroups(const TorsaCore_Model_Key* key, bool matchKind, int32_t* outGroup,
                                      int32_t* outColumn, int32_t* outRow) {
  for (int32_t g = 2; g < TORSACORE_CATALOG_GROUPS; ++g) {
    for (int32_t c = 0; c < TORSACORE_CATALOG_COLUMNS; ++c) {
      const TorsaCore_Group_Cell& cell = g_groups[g][c];
      for (int32_t r = 0; r < cell.rowCount; ++r) {
        if (!rowMatches(cell.rows[r], key, matchKind)) continue;
        *outGroup = g;
        *outColumn = c;
        *outRow = r;
        return TORSACORE_OK;
      }
    }
  }
  *outColumn = 0;
  return TORSACORE_OK;
}

bool catalog_findInRows(const TorsaCore_Model_Key* key, bool matchKind, const TorsaCore_Group_Row* rows,
                        int32_t count, int32_t* outOrdinal) {
  for (int32_t i = 0; i < count; ++i) {
    if (rowMatches(rows[i], key, matchKind)) {
      *outOrdinal = i + 1;
      return true;
    }
  }
  *outOrdinal = count;
  return false;
}

TorsaCore_Result catalog_groupRow(int32_t group, int32_t column, int32_t row, const TorsaCore_Group_Row** outRow) {
  if (group < 0 || group >= TORSACORE_CATALOG_GROUPS || column < 0 || column >= TORSACORE_CATALOG_COLUMNS) {
    return TORSACORE_E_BAD_ARG;
  }
  const TorsaCore_Group_Cell& cell = g_groups[group][column];
  if (row < 0 || row >= cell.rowCount) return TORSACORE_E_BAD_ARG;
  *outRow = &cell.rows[row];
  return TORSACORE_OK;
}

const TorsaCore_Group_Row* catalog_groupRowOfIndex(int32_t index) {
  if (index < 0 || index >= TORSACORE_CATALOG_INDICES) return nullptr;
  return g_rowOfIndex[index];
}

TorsaCore_Result catalog_lookupText(const TorsaCore_Text_Entry* table, const char* key, char* buffer,
                                    int32_t capacity) {
  const TorsaCore_Text_Entry* entry = table;
  while (entry->key && !(key && std::strcmp(entry->key, key) == 0)) ++entry;
  if (!entry->text) return TORSACORE_E_NOT_FOUND;
  size_t length = std::strlen(entry->text);
  if (capacity <= 0 || static_cast<size_t>(capacity) <= length) return TORSACORE_E_TOO_LONG;
  std::memcpy(buffer, entry->text, length + 1);
  return static_cast<TorsaCore_Result>(length);
}

TorsaCore_Result model_classOfIndex(const TorsaCore_Model_Record* record, int32_t* outClass) {
  *outClass = classOfIndex(record->primaryIndex);
  return TORSACORE_OK;
}

TorsaCore_Result model_resolveClass(const TorsaCore_Model_Record* record, TorsaCore_Model_Class* outClass) {
  int32_t modelClass = classOfIndex(record->primaryIndex);
  TorsaCore_Model_Class resolved = {modelClass, {0, record->primaryId, -1}};
  switch (modelClass) {
    case TORSACORE_CLASS_BLOCK: {
      const TorsaCore_Group_Row* row = catalog_groupRowOfIndex(record->primaryIndex);
      if (!row) return TORSACORE_E_NOT_FOUND;
      if (record->dual) {
        resolved.key.blockKind = row->blockKind == 17 ? 18 : 16;
        resolved.key.secondId = record->secondaryId;
      } else {
        resolved.key.blockKind = row->blockKind;
      }
      break;
    }
    case TORSACORE_CLASS_SPLIT:
      resolved.key.blockKind = record->primaryId == 665 ? 1 : record->primaryId == 676 ? 2
                               : record->primaryId == 695 ? 3 : 0;
      break;
    default:
      break;
  }
  *outClass = resolved;
  return TORSACORE_OK;
}

TorsaCore_Result model_locateInGroups(TorsaCore_Model_Record* record) {
  const TorsaCore_Model_Class& resolved = record->resolved;
  if (resolved.modelClass < 0 || resolved.modelClass > TORSACORE_CLASS_5) return TORSACORE_E_NOT_READY;
  std::memset(&record->primaryPos, 0, sizeof record->primaryPos);
  std::memset(&record->secondaryPos, 0, sizeof record->secondaryPos);
  if (resolved.modelClass != TORSACORE_CLASS_BLOCK) return TORSACORE_OK;
  TorsaCore_Group_Pos& first = record->primaryPos;
  catalog_findInGroups(&resolved.key, true, &first.group, &first.column, &first.row);
  if (record->dual) {
    TorsaCore_Group_Pos& second = record->secondaryPos;
    catalog_findInGroups(&resolved.key, false, &second.group, &second.column, &second.row);
  }
  return TORSACORE_OK;
}

TorsaCore_Result model_kindOfRef(const TorsaCore_Model_Ref* ref, int32_t* outKind) {
  int32_t index = ref->primary;
  const TorsaCore_Group_Row* row = catalog_groupRowOfIndex(index);
  if (!row) {
    *outKind = 0;
    return index < TORSACORE_CATALOG_INDICES ? TORSACORE_E_NOT_FOUND : TORSACORE_E_BAD_ARG;
  }
  if (ref->dual) {
    *outKind = row->blockKind == 17 ? 18 : 16;
  } else {
    *outKind = row->blockKind;
  }
  return TORSACORE_OK;
}

TorsaCore_Result model_clearRecord(TorsaCore_Model_Record* record) {
  std::memset(record, 0, sizeof *record);
  record->primaryId = TORSACORE_MODEL_NONE;
  record->secondaryId = TORSACORE_MODEL_NONE;
  record->primaryIndex = -1;
  record->secondaryIndex = -1;
  record->favourite = -1;
  return TORSACORE_OK;
}

TorsaCore_Result flow_parseModelRef(const TorsaCore_Model_Ref* ref, TorsaCore_Model_Record* outRecord) {
  model_clearRecord(outRecord);
  outRecord->dual = ref->dual;
  outRecord->primaryIndex = ref->primary;
  outRecord->secondaryIndex = ref->secondary;
  outRecord->primaryId = -1;
  outRecord->secondaryId = -1;
  if (idOfRefIndex(ref->primary, -1, -2, &outRecord->primaryId) < 0) return TORSACORE_E_BAD_MODEL;
  if (ref->dual && idOfRefIndex(ref->secondary, -1, -3, &outRecord->secondaryId) < 0) {
    return TORSACORE_E_BAD_MODEL;
  }
  if (model_resolveClass(outRecord, &outRecord->resolved) < 0) return TORSACORE_E_BAD_MODEL;
  if (model_locateInGroups(outRecord) < 0) return TORSACORE_E_BAD_MODEL;
  return TORSACORE_OK;
}

TorsaCore_Result model_recordOfClass(const TorsaCore_Model_Class* resolved, TorsaCore_Model_Record* outRecord) {
  model_clearRecord(outRecord);
  outRecord->primaryId = -1;
  outRecord->secondaryId = -1;
  if (resolved->modelClass < 0 || resolved->modelClass > TORSACORE_CLASS_5) return TORSACORE_E_BAD_KIND;
  outRecord->resolved = *resolved;
  if (resolved->modelClass == TORSACORE_CLASS_BLOCK) {
    outRecord->dual = isTwoHalfKind(resolved->key.blockKind) ? 1 : 0;
    outRecord->primaryId = resolved->key.modelId;
    if (outRecord->dual) outRecord->secondaryId = resolved->key.secondId;
    TorsaCore_Result rc = model_locateInGroups(outRecord);
    if (rc < 0) return rc;
  } else if (resolved->modelClass != TORSACORE_CLASS_NONE) {
    outRecord->primaryId = resolved->key.modelId;
  }
  if (outRecord->primaryId != -1) {
    TorsaCore_Result rc = catalog_findIndex(outRecord->primaryId, &outRecord->primaryIndex);
    if (rc < 0) return rc;
  }
  if (outRecord->secondaryId != -1) {
    TorsaCore_Result rc = catalog_findIndex(outRecord->secondaryId, &outRecord->secondaryIndex);
    if (rc < 0) return rc;
  }
  return TORSACORE_OK;
}

TorsaCore_Result model_equals(const TorsaCore_Model_Record* a, const TorsaCore_Model_Record* b) {
  const TorsaCore_Model_Class& x = a->resolved;
  const TorsaCore_Model_Class& y = b->resolved;
  if (x.modelClass < 0 || x.modelClass > TORSACORE_CLASS_5) return TORSACORE_E_BAD_KIND;
  if (x.modelClass == TORSACORE_CLASS_NONE) return 1;
  bool same = x.key.blockKind == y.key.blockKind && x.key.modelId == y.key.modelId;
  if (same && x.modelClass == TORSACORE_CLASS_BLOCK && isTwoHalfKind(x.key.blockKind)) {
    same = x.key.secondId == y.key.secondId;
  }
  return same ? 1 : 0;
}

}  // extern "C"
