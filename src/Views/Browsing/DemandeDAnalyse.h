// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Browsing/EtatDesCommandes.h"
#include "platform/Threads/TachePrincipale.h"

#include <QList>

#include <functional>
#include <memory>
#include <vector>

class Photo;

// The three flags of the analysis dialogs, held by the main window.
struct DrapeauxDAnalyse {
    // Presents the analysis sheet.
    std::function<void(bool)> setShowAnalysisSheet;
    // Tells the user there is nothing to complete.
    std::function<void(bool)> setAvertirRienACompleter;
    // The sheet's first choice to replace existing fields.
    std::function<void(bool)> setRemplacerAuDepart;
};

// What the Analyse command does before its sheet opens: it looks for a target photo that is not
// yet complete in the default metadata language, after checking with the account, when the
// service did not announce that language, which language a run would write. The language checks
// under way are main-thread tasks owned here: they end with this object, flags untouched.
class DemandeDAnalyse {
public:
    DemandeDAnalyse(EtatDesCommandes etat, DrapeauxDAnalyse drapeaux);
    ~DemandeDAnalyse();
    DemandeDAnalyse(const DemandeDAnalyse&) = delete;
    DemandeDAnalyse& operator=(const DemandeDAnalyse&) = delete;

    // `cibles`: the targets at the time of the command (photosCibles); `parDefaut`: the default
    // metadata language of the settings.
    void demanderAnalyse(const QList<std::shared_ptr<Photo>>& cibles, MetadataLanguage parDefaut);
    // Opens the sheet at the first target not complete in `langue`; when all are complete, raises
    // the nothing-to-complete notice instead.
    void verifierACompleter(const QList<std::shared_ptr<Photo>>& cibles, MetadataLanguage langue);
    // A language check is under way.
    [[nodiscard]] bool attendUneLangue() const;

private:
    EtatDesCommandes etat;
    DrapeauxDAnalyse drapeaux;
    std::vector<TachePrincipale<>> verifications;
};
