/*
 * Sends engine calls through an atomic pointer to a function table, which starts at the built-in
 * one and can be swapped.
 */
#include "plugin/core/adapter/engine_table.h"

#include <atomic>

namespace {

// Entries are matched by position, so they must follow the member order of QvEngineTable; swapping
// two of the same signature would still compile.
const QvEngineTable kEngine = {
    yq_init,
    yq_exit,
    yq_getStatus,
    yq_getVersion,
    yq_create,
    yq_release,
    yq_render,
    yq_getLatency,
    yq_mute,
    yq_disableDspLimits,
    yq_setGlobalParameter,
    yq_setParameter,
    yq_setBranchInputParameter,
    yq_setBranchOutputParameter,
    yq_setJoinParam,
    yq_setBypass,
    yq_loadPreset,
    yq_loadIR,
    yq_setTuner,
    yq_sampleTuner,
    yq_setTunerReferenceFrequency,
};

std::atomic<const QvEngineTable*> g_installed{&kEngine};

}  // namespace

const QvEngineTable& QvEngineDefaultTable() { return kEngine; }

const QvEngineTable& QvEngine() { return *g_installed.load(std::memory_order_acquire); }

void QvInstallEngineTable(const QvEngineTable* table) {
  g_installed.store(table != nullptr ? table : &kEngine, std::memory_order_release);
}
