/*
 * Keeps one state per module handle in a shared map and picks the one in force for the calling
 * thread. A scope object sets the thread's pointer; while that is null, the program's state
 * answers. Entries are not removed, so replacing the program's module leaves earlier pointers
 * valid.
 */
#include "ModuleState.h"
#include <map>
#include <memory>
#include <mutex>

namespace {
std::mutex g_lock;
std::map<HINSTANCE, std::unique_ptr<AFX_MODULE_STATE>> g_states;
AFX_MODULE_STATE* g_program = nullptr;
thread_local AFX_MODULE_STATE* t_current = nullptr;

// Call with g_lock held: the mutex is not recursive, so locking again here would deadlock.
AFX_MODULE_STATE* StateLocked(HINSTANCE module) {
    auto& slot = g_states[module];
    if (!slot) {
        slot = std::make_unique<AFX_MODULE_STATE>();
        slot->m_hCurrentInstanceHandle = module;
        slot->m_hCurrentResourceHandle = module;
    }
    return slot.get();
}
}  // namespace

namespace mexor_afx {
AFX_MODULE_STATE* ModuleStateOf(HINSTANCE module) {
    std::lock_guard<std::mutex> g(g_lock);
    return StateLocked(module);
}
AFX_MODULE_STATE* ProgramModuleState() {
    std::lock_guard<std::mutex> g(g_lock);
    if (!g_program) g_program = StateLocked(nullptr);
    return g_program;
}
void SetProgramModule(HINSTANCE module) {
    std::lock_guard<std::mutex> g(g_lock);
    g_program = StateLocked(module);
}
}  // namespace mexor_afx

AFX_MODULE_STATE* AfxGetModuleState() { return t_current ? t_current : mexor_afx::ProgramModuleState(); }
AFX_MODULE_STATE* AfxGetAppModuleState() { return mexor_afx::ProgramModuleState(); }
HINSTANCE AfxGetInstanceHandle() { return AfxGetModuleState()->m_hCurrentInstanceHandle; }
HINSTANCE AfxGetResourceHandle() { return AfxGetModuleState()->m_hCurrentResourceHandle; }
// Changes the state itself, so leaving an AFX_MAINTAIN_STATE scope does not undo it.
void AfxSetResourceHandle(HINSTANCE resources) { AfxGetModuleState()->m_hCurrentResourceHandle = resources; }

AFX_MAINTAIN_STATE::AFX_MAINTAIN_STATE(AFX_MODULE_STATE* state) : m_prev(t_current) { t_current = state; }
// Nested scopes must end in reverse order, on the thread that opened them.
AFX_MAINTAIN_STATE::~AFX_MAINTAIN_STATE() { t_current = m_prev; }
