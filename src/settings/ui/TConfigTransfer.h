// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/ui/TOptionsServices.h"

#include <functional>

class TfrmPublic;

// The configuration export and import of "系统选项设置", with the import of a
// pack from the Windows-era program (converted, with a report). The file
// choosers and questions come from the dialog's prompts.
class TConfigTransfer
{
public:
    // commit: the dialog's edits written first (false: nothing exported);
    // reload: the dialog rereads the imported settings.
    TConfigTransfer(TfrmPublic& data, const TOptionsServices& services, const TOptionsPrompts& prompts,
                    std::function<bool()> commit, std::function<void()> reload);

    bool ExportConfig();
    bool ImportConfig();
    // Asks once, converts and shows the conversion report.
    bool ImportWindowsEraConfig(const QString& packFile);

private:
    // The question about imported shortcut applications that start programs.
    bool keepStarters(const QStringList& lines) const;
    void imported();

    TfrmPublic& m_data;
    const TOptionsServices& m_services;
    const TOptionsPrompts& m_prompts;
    std::function<bool()> m_commit;
    std::function<void()> m_reload;
};
