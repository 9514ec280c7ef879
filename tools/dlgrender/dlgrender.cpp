// dlgrender [--expect N] OUTDIR module...
// Loads each deliverable (".\X.dll"; the program's own resources are linked
// into this tool) and renders every dialog template it registered to
// OUTDIR/<module>/<dialog>.png, and once more through the dialog class the
// module registered for the template, if any, to <dialog>.<class>.png.
// Exits non-zero when a module cannot be loaded, a template cannot be
// rendered, or the count of pictures differs from --expect.
#include "Render.h"
#include "platform/afx/Resources.h"
#include "platform/system/Module.h"
#include <QApplication>
#include <QDir>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
HINSTANCE FindModule(const CString& name) {
    for (const AfxResourceModule& m : AfxResourceModules())
        if (m.name == name) return m.module;
    return nullptr;
}

std::string Label(const DialogTemplate& d) {
    return d.name.IsEmpty() ? std::to_string(d.id) : std::string(d.name.str());
}
}  // namespace

int main(int argc, char** argv) {
    int expect = -1;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--expect" && i + 1 < argc) expect = atoi(argv[++i]);
        else args.push_back(a);
    }
    if (args.size() < 2) {
        fprintf(stderr, "usage: dlgrender [--expect N] OUTDIR module...\n");
        return 2;
    }
    setvbuf(stdout, nullptr, _IOLBF, 0);  // keep reports and errors in order
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    int rendered = 0, failed = 0;
    for (size_t i = 1; i < args.size(); ++i) {
        CString name = args[i].c_str();
        HINSTANCE module = FindModule(name);
        if (!module && name != DLGRENDER_PROGRAM) {  // the program's resources are linked in, or it has none
            // the loader's handle names the module, as on Windows
            module = LoadLibrary(".\\" + name + ".dll");
            if (!module) {
                fprintf(stderr, "dlgrender: %s: cannot load: %s\n", name.GetString(), GetModuleLoadError().GetString());
                ++failed;
                continue;
            }
        }
        std::vector<const DialogTemplate*> dialogs;
        if (module) dialogs = AfxDialogTemplates(module);
        std::string folder = args[0] + "/" + name.str();
        if (!dialogs.empty() && !QDir().mkpath(QString::fromStdString(folder))) {
            fprintf(stderr, "dlgrender: cannot create %s\n", folder.c_str());
            return 1;
        }
        int count = 0;
        for (const DialogTemplate* d : dialogs) {
            // plainly, and through the class registered for the template
            AfxDialogClass cls;
            std::vector<const AfxDialogClass*> ways{nullptr};
            if (AfxFindDialogClass((UINT)d->id, module, cls)) ways.push_back(&cls);
            for (const AfxDialogClass* through : ways) {
                std::string file = folder + "/" + Label(*d) + (through ? std::string(".") + through->className : "") + ".png";
                std::string error;
                if (RenderDialogTemplate(*d, module, through, file, error)) {
                    ++count;
                } else {
                    fprintf(stderr, "dlgrender: %s: dialog %s cannot be rendered: %s\n", name.GetString(),
                            Label(*d).c_str(), error.c_str());
                    ++failed;
                }
            }
        }
        printf("%s: %d dialog(s) rendered to %s\n", name.GetString(), count, folder.c_str());
        rendered += count;
    }
    if (expect >= 0 && rendered != expect) {
        fprintf(stderr, "dlgrender: %d dialog(s) rendered, %d expected\n", rendered, expect);
        return 1;
    }
    return failed ? 1 : 0;
}
