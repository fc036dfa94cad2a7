// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Bandeaux/AnalysisProgressBar.h"

#include "Models/Langues/LangueInterface.h"
#include "Runs/AnalysisCoordinator.h"

using namespace Qt::StringLiterals;

namespace {

// The last two names, joined with ", " (with "、" in Chinese).
QString fichiersEnCours(const QStringList& noms)
{
    // With three names, mid(1) keeps the last two; one or two names pass whole, and an empty list
    // joins to an empty string.
    const QStringList derniers = noms.size() > 2 ? noms.mid(noms.size() - 2) : noms;
    return derniers.join(langueCourante() == LangueInterface::chinois ? u"、"_s : u", "_s);
}

} // namespace

EtatDUnLot etatDeLAnalyse(const AnalysisCoordinator& coordinateur)
{
    EtatDUnLot etat;
    etat.enCours = coordinateur.isRunning();
    etat.progression = coordinateur.progress();
    etat.creditsUtilises = coordinateur.creditsUsed();
    // Failures count as handled in the running title: 2 completed and 1 failed out of 10 give
    // "Analyse 3 / 10".
    const qint64 echecs = coordinateur.failed();
    if (etat.enCours)
        etat.titre = formaterTraduit(u"Analyse %d / %d"_s, {coordinateur.completed() + echecs, coordinateur.total()});
    else
        etat.titre = formaterTraduit(echecs < 2 ? u"%d photo en échec"_s : u"%d photos en échec"_s, {echecs});

    // The notice is tested before the running state, so it also replaces the retry hint once the
    // run is over. With no file name to show, the last branch still sets an empty string, not an
    // absent line.
    if (const auto& ralenti = coordinateur.throttleNotice())
        etat.secondeLigne = *ralenti;
    else if (!etat.enCours)
        etat.secondeLigne = traduire(u"À relancer ou à remplir à la main depuis la fenêtre d'analyse."_s);
    else if (auto reste = coordinateur.remainingTimeText())
        etat.secondeLigne = std::move(reste);
    else
        etat.secondeLigne = fichiersEnCours(coordinateur.currentFileNames());
    return etat;
}

// The base class gets etatDeLAnalyse as a function, not a computed state, so that each refresh
// reads the run again.
AnalysisProgressBar::AnalysisProgressBar(
    std::shared_ptr<AnalysisCoordinator> coordinator, std::function<void()> onOpen, Horloge& horloge, QWidget* parent)
    : BarreDeProgressionDuLot(accesAuLot(std::move(coordinator), &etatDeLAnalyse), std::move(onOpen), horloge, parent)
{
}
