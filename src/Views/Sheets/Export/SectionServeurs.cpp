// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Export/SectionServeurs.h"

#include "Models/Langues/LangueInterface.h"
#include "Sending/ServeursDEnvoi.h"
#include "Views/Kit/Base/Apparence.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/Symboles.h"
#include "Views/Kit/Base/VueDeSymbole.h"
#include "Views/Kit/Disposition/CadreArrondi.h"
#include "Views/Kit/Disposition/Filet.h"
#include "Views/Sheets/Export/BoutonDesServeurs.h"
#include "Views/Sheets/Export/TextesDEnvoi.h"
#include "platform/Observation/SuiviContinu.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Shows the saved servers as a list of clickable rows and reports clicks to its owner through
// signals. The rows are throwaway: each holds a copy of its server and its flags, and
// reconstruire() replaces them all when the list or the choice changes. A click does not mark a
// row by itself; it emits choisir(), and the mark moves once setChoisi() is called with the new
// id. An empty list swaps the box and the explanation for a hint.
constexpr int margeHorizontale = 10;
constexpr int margeVerticale = 7;
constexpr int espacement = 10;
constexpr int largeurDuSymbole = 24;

// One saved server: its protocol symbol, name and summary on one line each, the missing-secret
// warning, and the checkmark when chosen; the selection fill when chosen, else the hover fill.
class LigneDeServeur : public QAbstractButton {
public:
    // The choice and the missing-secret flag are fixed for the life of the row, so a change of
    // either needs a new row.
    LigneDeServeur(const ServeurDEnvoi& serveur, bool choisi, bool secretManquant, QWidget* parent = nullptr)
        : QAbstractButton(parent), serveur(serveur), choisi(choisi), secretManquant(secretManquant)
    {
        setToolTip(traduire(u"Choisir ce serveur"_s));
        setAccessibleName(serveur.nomAffiche());
        setCheckable(true);
        setChecked(choisi);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Dynamic properties make the state readable through QObject::property() by code that
        // cannot name this class, which is local to the file.
        setProperty("secretManquant", secretManquant);
    }

    [[nodiscard]] QSize sizeHint() const override
    {
        // Must agree with paintEvent(), which stacks the same two lines one pixel apart inside the
        // vertical margins. With line heights of 16 and 13 the row is 16 + 1 + 13 + 14 = 44 pixels
        // high.
        const int h = QFontMetrics(police(StyleDeTexte::callout)).height() + 1
            + QFontMetrics(police(StyleDeTexte::caption)).height();
        return {240, h + 2 * margeVerticale};
    }

    // The order of the tests matters: a chosen row keeps its selection fill under the pointer.
    [[nodiscard]] QColor fond() const
    {
        if (choisi)
            return Palette::couleur(CouleurDePalette::accentDoux, this);
        if (survole)
            return Palette::couleur(CouleurDePalette::accentSurvol, this);
        return Qt::transparent;
    }

protected:
    // Left empty so that a click does not toggle the checked state, which must keep matching the
    // choice given to the constructor. clicked() is still emitted.
    void nextCheckState() override {}
    void enterEvent(QEnterEvent* e) override
    {
        survole = true;
        setProperty("survole", true);
        // fond() depends on survole, so the row must be repainted for the hover fill to appear.
        update();
        QAbstractButton::enterEvent(e);
    }
    void leaveEvent(QEvent* e) override
    {
        survole = false;
        setProperty("survole", false);
        update();
        QAbstractButton::leaveEvent(e);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter peintre(this);
        peintre.setRenderHint(QPainter::Antialiasing);
        peintre.fillRect(rect(), fond());
        // The fill may be transparent, so contrast is measured against the fill laid over the
        // control background rather than against the fill alone.
        const QColor sous = Palette::superposee(fond(), Palette::couleur(CouleurDePalette::fondDeControle, this));
        const QColor accent = Palette::lisibleSur(
            Palette::couleur(CouleurDePalette::accent, this), sous, Palette::contrasteDesSymboles);
        const QRect interieur = rect().adjusted(margeHorizontale, margeVerticale, -margeHorizontale, -margeVerticale);
        const int milieu = interieur.center().y();

        const int cote = coteDeSymbole(police(StyleDeTexte::title3));
        // Centres the symbol in its fixed column, so names line up from row to row. A symbol of 20
        // pixels in the 24-pixel column starts 2 pixels in.
        peintre.drawPixmap(QRect(interieur.left() + (largeurDuSymbole - cote) / 2, milieu - cote / 2, cote, cote),
            Symboles::teinte(TextesDEnvoi::symboleDuProtocole(serveur.protocole), cote, accent, devicePixelRatioF()));

        // QRect::right() is the last pixel inside, hence the + 1 to get the edge. This edge moves
        // left as the checkmark and then the warning take their room, and the name and summary get
        // what is left.
        int droite = interieur.right() + 1;
        if (choisi) {
            const int c = QFontMetrics(police(StyleDeTexte::body)).height();
            droite -= c;
            peintre.drawPixmap(QRect(droite, milieu - c / 2, c, c),
                Symboles::teinte(u"checkmark.circle.fill"_s, c, accent, devicePixelRatioF()));
            droite -= espacement;
        }
        // The warning takes its full width and is never shortened; the name and summary give way
        // to it.
        if (secretManquant) {
            const QFont f = police(StyleDeTexte::caption);
            const QString texte = traduire(u"Mot de passe à saisir"_s);
            const int l = QFontMetrics(f).horizontalAdvance(texte);
            droite -= l;
            peintre.setFont(f);
            peintre.setPen(
                Palette::lisibleSur(Palette::couleur(CouleurSysteme::orange), sous, Palette::contrasteDuTexte));
            peintre.drawText(QRect(droite, interieur.top(), l, interieur.height()), Qt::AlignVCenter, texte);
            droite -= espacement;
        }

        const int gauche = interieur.left() + largeurDuSymbole + espacement;
        // Clamped because a narrow row with a checkmark and a warning could leave a negative
        // width. In a row 240 pixels wide with a 16-pixel checkmark and no warning, droite goes
        // from 230 to 204, gauche is 44 and place is 160.
        const int place = qMax(0, droite - gauche);
        const QFont fNom = police(StyleDeTexte::callout, QFont::Medium);
        const QFont fResume = police(StyleDeTexte::caption);
        const int hNom = QFontMetrics(fNom).height();
        const int hResume = QFontMetrics(fResume).height();
        // Centres the two lines as one block, with the one-pixel gap counted in.
        const int haut = milieu - (hNom + 1 + hResume) / 2;
        peintre.setFont(fNom);
        peintre.setPen(Palette::textePrincipal(palette()));
        peintre.drawText(QRect(gauche, haut, place, hNom), Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(fNom).elidedText(serveur.nomAffiche(), Qt::ElideRight, place));
        peintre.setFont(fResume);
        peintre.setPen(Palette::texteSecondaire(palette()));
        peintre.drawText(QRect(gauche, haut + hNom + 1, place, hResume), Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(fResume).elidedText(serveur.resume(), Qt::ElideRight, place));
    }

private:
    // A copy, so the row can still paint and answer after the list has changed and until its
    // deferred deletion.
    ServeurDEnvoi serveur;
    bool choisi;
    bool secretManquant;
    bool survole = false;
};

} // namespace

SectionServeurs::SectionServeurs(ServeursDEnvoi& liste, std::optional<QUuid> choisi, QWidget* parent)
    : QWidget(parent), serveurs(liste), choisi_(choisi), bouton_(new BoutonDesServeurs(u"server.rack"_s)),
      boite_(new CadreArrondi(CouleurDePalette::fondDeControle, 8)),
      explication_(nouveauLibelle(traduire(u"Les copies légendées des photos sélectionnées partent dans le dossier du "
                                           u"serveur choisi. Les originaux ne bougent pas."_s),
          StyleDeTexte::caption)),
      indication_(nouveauLibelle(traduire(u"Aucun serveur enregistré. Cliquez sur le bouton des serveurs pour en "
                                          u"ajouter un : SFTP, FTP, Amazon S3 ou WebDAV."_s),
          StyleDeTexte::caption))
{
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(8);
    auto* entete = new QHBoxLayout;
    entete->addWidget(nouveauLibelle(traduire(u"Envoyer les photos légendées vers un serveur"_s), StyleDeTexte::callout,
                          QFont::DemiBold),
        0, Qt::AlignVCenter);
    entete->addStretch(1);
    bouton_->setToolTip(traduire(u"Ajouter, modifier ou supprimer des serveurs"_s));
    bouton_->setAccessibleName(traduire(u"Gérer les serveurs"_s));
    entete->addWidget(bouton_, 0, Qt::AlignVCenter);
    colonne->addLayout(entete);
    rangees = new QVBoxLayout(boite_);
    // One pixel is left around the rows so that they do not cover the edge of the box.
    rangees->setContentsMargins(1, 1, 1, 1);
    rangees->setSpacing(0);
    colonne->addWidget(boite_);
    explication_->setWordWrap(true);
    indication_->setWordWrap(true);
    colonne->addWidget(explication_);
    colonne->addWidget(indication_);
    colonne->addStretch(1);

    connect(bouton_, &QAbstractButton::clicked, this, [this] { Q_EMIT gerer(); });
    // The text colours are computed from the current palette, so they have to be set again when
    // the appearance changes.
    suivreLApparence(this, [this] {
        colorerLeTexte(explication_, Palette::texteSecondaire(palette()));
        colorerLeTexte(indication_, Palette::texteSecondaire(palette()));
    });
    // Comes last because reconstruire() uses rangees, the box and both labels, which must all
    // exist by then.
    suivreEnContinu(this, [this] { reconstruire(); });
}

// An unchanged choice returns early, which saves a rebuild and one vault read per server. An id
// that matches no server is accepted and simply marks no row.
void SectionServeurs::setChoisi(std::optional<QUuid> choisi)
{
    if (choisi == choisi_)
        return;
    choisi_ = choisi;
    reconstruire();
}

void SectionServeurs::reconstruire()
{
    // Held in a local for the whole rebuild, so the references and the test for the last row below
    // refer to the same list.
    const QList<ServeurDEnvoi> liste = serveurs.liste();
    // Later: the row clicked may be the one whose signal is being delivered.
    for (QWidget* w : std::as_const(lignes_) + std::as_const(separateurs_)) {
        // Deletion waits for the event loop, so without hide() the old rows would stay visible
        // beside the new ones until then.
        w->hide();
        w->deleteLater();
    }
    // Emptied at once so that lignes() and separateurs() do not hand out widgets that are about to
    // be deleted.
    lignes_.clear();
    separateurs_.clear();
    for (qsizetype i = 0; i < liste.size(); ++i) {
        const ServeurDEnvoi& s = liste[i];
        // Goes with the secretManquant() call on the next line and must stay paired with it. Three
        // servers refreshed twice add 6.
        ++lectures;
        auto* ligne = new LigneDeServeur(s, choisi_ && *choisi_ == s.id, serveurs.secretManquant(s));
        // The server is captured by value, because the reference s points into a list that ends
        // with this method.
        connect(ligne, &QAbstractButton::clicked, this, [this, s] { Q_EMIT choisir(s); });
        rangees->addWidget(ligne);
        ligne->show(); // at once, not on the next turn of the loop
        lignes_.append(ligne);
        // A separator goes between rows and not after the last one: three servers get two. The
        // test compares ids, so it counts on them being distinct.
        if (s.id != liste.last().id) {
            auto* separateur = new Filet;
            rangees->addWidget(separateur);
            separateur->show();
            separateurs_.append(separateur);
        }
    }
    // The box and its explanation are shown exactly when the hint is not.
    boite_->setVisible(!liste.isEmpty());
    explication_->setVisible(!liste.isEmpty());
    indication_->setVisible(liste.isEmpty());
}
