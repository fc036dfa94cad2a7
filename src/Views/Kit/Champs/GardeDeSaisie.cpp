// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Champs/GardeDeSaisie.h"

#include "Models/Langues/LangueInterface.h"
#include "Models/Texte/Caracteres.h"
#include "Views/Kit/Base/Apparence.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Base/Palette.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <algorithm>
#include <limits>

namespace {

// Where the cursor goes once the control characters before it are gone.
qsizetype placeDuCurseur(const QString& texte, qsizetype curseur, Lignes lignes, qsizetype longueurGardee)
{
    const qsizetype dansLeTexte = std::clamp<qsizetype>(curseur, 0, texte.size());
    return std::min(sansCaracteresDeControle(texte.left(dansLeTexte), lignes).size(), longueurGardee);
}

} // namespace

GardeDeSaisie::GardeDeSaisie(QWidget* controle, QWidget* hote)
    : QObject(hote), avis_(nouveauLibelle(QString(), StyleDeTexte::caption2, std::nullopt, hote))
{
    avis_->setWordWrap(true);
    avis_->setVisible(false);
    suivreLApparence(hote, [this, hote] {
        colorerLeTexte(avis_,
            Palette::lisibleSur(Palette::couleur(CouleurSysteme::rouge), hote->palette().color(QPalette::Window),
                Palette::contrasteDuTexte));
    });
    controle->installEventFilter(this);
}

GardeDeSaisie::GardeDeSaisie(QLineEdit* ligne, QWidget* hote) : GardeDeSaisie(static_cast<QWidget*>(ligne), hote)
{
    this->ligne = ligne;
    // The limit is checked here, on the whole text, so the control must never cut one first.
    ligne->setMaxLength(std::numeric_limits<int>::max());
}

GardeDeSaisie::GardeDeSaisie(QPlainTextEdit* zone, QWidget* hote) : GardeDeSaisie(static_cast<QWidget*>(zone), hote)
{
    this->zone = zone;
}

QString GardeDeSaisie::filtrer(const QString& avant)
{
    const Lignes lignes = zone != nullptr ? Lignes::plusieurs : Lignes::une;
    const QString texte = ligne != nullptr ? ligne->text() : zone->toPlainText();
    if (texte.size() > longueurMaximale) {
        // The cursor goes back to where the refused text came in.
        const qsizetype apres = ligne != nullptr ? ligne->cursorPosition() : zone->textCursor().position();
        const auto curseur
            = static_cast<int>(std::clamp<qsizetype>(apres - (texte.size() - avant.size()), 0, avant.size()));
        if (ligne != nullptr) {
            ligne->setText(avant);
            ligne->setCursorPosition(curseur);
        } else {
            zone->setPlainText(avant);
            QTextCursor place = zone->textCursor();
            place.setPosition(curseur);
            zone->setTextCursor(place);
        }
        refuser(texte.size());
        return avant;
    }
    avis_->setVisible(false);
    if (!contientDesCaracteresDeControle(texte, lignes))
        return texte;
    const QString propre = sansCaracteresDeControle(texte, lignes);
    if (ligne != nullptr) {
        const qsizetype curseur = placeDuCurseur(texte, ligne->cursorPosition(), lignes, propre.size());
        ligne->setText(propre);
        ligne->setCursorPosition(static_cast<int>(curseur));
    } else {
        const qsizetype curseur = placeDuCurseur(texte, zone->textCursor().position(), lignes, propre.size());
        zone->setPlainText(propre);
        QTextCursor place = zone->textCursor();
        place.setPosition(static_cast<int>(curseur));
        zone->setTextCursor(place);
    }
    return propre;
}

QString GardeDeSaisie::phraseDuRefus(qsizetype longueur)
{
    return formaterTraduit(
        QStringLiteral("Ce texte n'a pas été pris : le champ aurait fait %d caractères, il en prend au plus %d."),
        {nombreGroupe(longueur), nombreGroupe(longueurMaximale)});
}

bool GardeDeSaisie::eventFilter(QObject* objet, QEvent* evenement)
{
    // Leaving the field ends the notice; a context menu or another window made active does not.
    if (evenement->type() == QEvent::FocusOut && avis_->isVisible()) {
        const Qt::FocusReason raison = static_cast<QFocusEvent*>(evenement)->reason();
        if (raison != Qt::PopupFocusReason && raison != Qt::ActiveWindowFocusReason)
            avis_->setVisible(false);
    }
    return QObject::eventFilter(objet, evenement);
}

void GardeDeSaisie::refuser(qsizetype longueur)
{
    avis_->setText(phraseDuRefus(longueur));
    avis_->setVisible(true);
}
