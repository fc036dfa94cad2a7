// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Presentation/AnnonceDeFin.h"

#include "Models/Formats/Formats.h"
#include "Models/Langues/LangueInterface.h"
#include "Views/MainWindow/RootView.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Decides what the window does when a long job ends, then does it. The two public handlers gather
// the facts, among them whether the job's sheet is open, and pass them to annonceDeFin, which
// works out the answer without touching any state. appliquer then writes that answer to RootView
// and hands the banner's texts to the notifier. A clean run is settled first, whether its sheet is
// open or not; what remains is announced while the sheet is closed.
bool estPropre(const BilanDeLot& bilan)
{
    return bilan.echecs == 0 && !bilan.interrompu && bilan.reussies >= 1;
}

// The successes alone choose between singular and plural, then both counts fill the text in order:
// 5 and 2 give "5 réussies, 2 en échec" before translation.
QString reussitesEtEchecs(const BilanDeLot& bilan, const QString& singulier, const QString& pluriel)
{
    return formaterTraduit(selonLeNombre(bilan.reussies, singulier, pluriel),
        {nombreFormate(bilan.reussies), nombreFormate(bilan.echecs)});
}

// Called for clean runs, so `n` is at least 1 and zero needs no wording of its own.
QString compte(qint64 n, const QString& singulier, const QString& pluriel)
{
    return formaterTraduit(n == 1 ? singulier : pluriel, {nombreFormate(n)});
}

} // namespace

AnnonceDeFin annonceDeFin(const FinDeTravail& fin)
{
    AnnonceDeFin annonce;
    // The default result closes nothing and has no banner, so appliquer then changes nothing.
    if (!fin.bilan)
        return annonce;
    const BilanDeLot& bilan = *fin.bilan;
    if (estPropre(bilan)) {
        annonce.fermerLaFeuille = true;
        switch (fin.type) {
        case TypeDeTravail::analyse:
            annonce.bandeau = {traduire(u"Analyse terminée"_s),
                compte(bilan.reussies, u"%d photo analysée"_s, u"%d photos analysées"_s), false};
            break;
        case TypeDeTravail::traduction:
            annonce.bandeau = {traduire(u"Traduction terminée"_s),
                compte(bilan.reussies, u"%d photo traduite"_s, u"%d photos traduites"_s), false};
            break;
        case TypeDeTravail::envoi:
            // The count fills `%d` and the server's name `%@`, so the list must keep this order.
            annonce.bandeau = {traduire(u"Envoi terminé"_s),
                formaterTraduit(
                    bilan.reussies == 1 ? u"%d photo envoyée vers « %@ »"_s : u"%d photos envoyées vers « %@ »"_s,
                    {nombreFormate(bilan.reussies), fin.serveur}),
                false};
            break;
        }
        return annonce;
    }
    // Clean runs have already returned: an open sheet stays open here, and no banner or
    // notification repeats what it shows.
    if (fin.feuilleOuverte)
        return annonce;
    const QString comptes = reussitesEtEchecs(bilan, u"%d réussie, %d en échec"_s, u"%d réussies, %d en échec"_s);
    switch (fin.type) {
    case TypeDeTravail::analyse:
        if (fin.messageFatal)
            return annonce;
        annonce.bandeau = {traduire(u"Analyse terminée avec des échecs"_s), comptes, true};
        break;
    case TypeDeTravail::traduction: {
        // A run that went to its end with failures is not an interrupted one.
        const bool interrompue = bilan.interrompu || fin.messageFatal.has_value();
        // Title and message follow different facts: an interruption without a fatal message gives
        // the "interrompue" title with the counts, while a fatal message gives the same title with
        // its own text.
        annonce.bandeau
            = {traduire(interrompue ? u"Traduction interrompue"_s : u"Traduction terminée avec des échecs"_s),
                fin.messageFatal.value_or(comptes), true};
        break;
    }
    case TypeDeTravail::envoi:
        // With 3 sent, 1 failed and 2 left, the parts are "3 photos envoyées", "1 en échec" and "2
        // non envoyées"; without failures the middle part is dropped. A fatal message skips this
        // branch even when photos were left, so that its text is shown below.
        if (bilan.laissees >= 1 && !fin.messageFatal) {
            // A stop: the photos it left count as not sent, as the strip and the sheet count them.
            QStringList parties{compteFormate(bilan.reussies, u"%d photo envoyée"_s, u"%d photos envoyées"_s)};
            if (bilan.echecs >= 1)
                parties.append(formaterTraduit(u"%d en échec"_s, {nombreFormate(bilan.echecs)}));
            parties.append(compteFormate(bilan.laissees, u"%d non envoyée"_s, u"%d non envoyées"_s));
            annonce.bandeau = {traduire(u"Envoi interrompu"_s), phraseDeListe(parties), true};
            break;
        }
        annonce.bandeau = {traduire(u"Envoi terminé avec des échecs"_s),
            fin.messageFatal.value_or(
                reussitesEtEchecs(bilan, u"%d envoyée, %d en échec"_s, u"%d envoyées, %d en échec"_s)),
            true};
        break;
    }
    return annonce;
}

namespace {

// The job's type is passed separately because the announcement does not say whose sheet to close.
void appliquer(RootView& etat, const AnnonceDeFin& annonce, TypeDeTravail type, const NotificationDeFin& notifier)
{
    if (annonce.fermerLaFeuille) {
        switch (type) {
        case TypeDeTravail::analyse: etat.setShowAnalysisSheet(false); break;
        case TypeDeTravail::traduction: etat.setShowTraduction(false); break;
        case TypeDeTravail::envoi: etat.setShowExport(false); break;
        }
    }
    if (!annonce.bandeau)
        return;
    const auto& texte = *annonce.bandeau;
    // A fresh id makes each announcement a new banner, even with the same texts, so the card gives
    // it its full display time.
    etat.setBanner(RootView::Banner{QUuid::createUuid(), texte.titre, texte.message, texte.isError});
    // The notifier may be empty, and calling an empty std::function throws.
    if (notifier)
        notifier(texte.titre, texte.message);
}

} // namespace

// `analyse` picks both the type and the sheet flag to read. The server stays empty, as only the
// send's text uses it.
void annoncerFinDeLot(RootView& etat, const std::optional<BilanDeLot>& bilan, bool analyse,
    const std::optional<QString>& messageFatal, const NotificationDeFin& notifier)
{
    const TypeDeTravail type = analyse ? TypeDeTravail::analyse : TypeDeTravail::traduction;
    const bool ouverte = analyse ? etat.showAnalysisSheet() : etat.showTraduction();
    appliquer(etat, annonceDeFin({type, bilan, ouverte, messageFatal, {}}), type, notifier);
}

void annoncerFinDEnvoi(RootView& etat, const std::optional<BilanDeLot>& bilan,
    const std::optional<QString>& messageFatal, const QString& serveur, const NotificationDeFin& notifier)
{
    appliquer(etat, annonceDeFin({TypeDeTravail::envoi, bilan, etat.showExport(), messageFatal, serveur}),
        TypeDeTravail::envoi, notifier);
}
