// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Bandeaux/TraductionProgressBar.h"

#include "Models/Langues/LangueInterface.h"

using namespace Qt::StringLiterals;

EtatDUnLot etatDeLaTraduction(
    bool enCours, qint64 total, qint64 completed, qint64 failed, qint64 creditsUsed, double progress)
{
    EtatDUnLot etat;
    etat.enCours = enCours;
    etat.progression = progress;
    etat.creditsUtilises = creditsUsed;
    if (enCours) {
        etat.titre = formaterTraduit(u"Traduction %d / %d"_s, {completed + failed, total});
    } else {
        etat.titre = formaterSelonLeNombre(failed, u"%d photo en échec"_s, u"%d photos en échec"_s);
        etat.secondeLigne = traduire(u"À relancer depuis la fenêtre de traduction."_s);
    }
    return etat;
}

TraductionProgressBar::TraductionProgressBar(
    AccesAuLot acces, std::function<void()> onOpen, Horloge& horloge, QWidget* parent)
    : BarreDeProgressionDuLot(std::move(acces), std::move(onOpen), horloge, parent)
{
}
