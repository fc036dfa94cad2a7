// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Vocabulaires/PorteeDeRecherche.h"
#include "Views/MainWindow/Barre/EtatDeLaBarre.h"
#include "Views/MainWindow/Barre/MesuresDeBarre.h"

#include <QPixmap>
#include <QToolBar>

#include <array>
#include <functional>
#include <tuple>

class AncresDuTutoriel;
class BoutonDeBarre;
class ChampDeRecherche;
class IconeDesReglages;

// What the bar's controls do.
struct CommandesDeLaBarre {
    std::function<void()> importer;
    std::function<void()> analyser;
    std::function<void()> traduire;
    std::function<void()> exporter;
    std::function<void()> retirer;
    std::function<void()> supprimer;
    // Opens the sort menu.
    std::function<void()> trier;
    std::function<void()> reglages;
    std::function<void(const QString&)> rechercher;
    std::function<void(PorteeDeRecherche)> choisirPortee;
};

// The main window's bar: the work bar (Importer, Analyser, Traduire, Exporter, Retirer; the search
// field and the sort button; Supprimer), its search field centred on the bar's centre, then the
// settings button and the product symbol. It keeps no state: the window hands it the buttons'
// state, the sort title, the search and the window's width; it retitles its buttons for a new
// title or language and rebuilds a button whose colour changed (the anchors are then filed again:
// `boutonsRefaits`). In a bar narrower than
// it would like, its parts narrow (MesuresDeBarre::disposer) and never overlap. Main thread only.
class BarreDeLaFenetre : public QToolBar {
    Q_OBJECT
public:
    explicit BarreDeLaFenetre(CommandesDeLaBarre commandes, QWidget* parent = nullptr);
    ~BarreDeLaFenetre() override;

    void appliquer(const EtatDeLaBarre& etat);
    void setTitreDuTri(const QString& titre);
    void setRecherche(const QString& texte, PorteeDeRecherche portee);
    // The window's width W and the width G of each side of the search field, in points.
    void setLargeurs(double fenetre, double cote);

    [[nodiscard]] BoutonDeBarre* bouton(BoutonDeTravail b) const { return boutons.at(std::size_t(b)); }
    [[nodiscard]] BoutonDeBarre* boutonDeTri() const { return tri; }
    [[nodiscard]] BoutonDeBarre* boutonDesReglages() const { return reglages; }
    [[nodiscard]] ChampDeRecherche* champ() const { return champ_; }
    [[nodiscard]] QWidget* symbole() const { return symbole_; }
    [[nodiscard]] QWidget* barreDeTravail() const { return travail; }
    [[nodiscard]] QWidget* groupeDeRecherche() const { return recherche; }
    [[nodiscard]] const EtatDeLaBarre& etat() const { return etat_; }
    [[nodiscard]] double margeDuSymbole() const { return marge; }
    [[nodiscard]] double largeurDeRecherche() const { return largeurRecherche; }

    // Files every work button, the search field, the sort button and the settings button under
    // their tutorial steps.
    void inscrireLesAncres(AncresDuTutoriel& ancres) const;
    // The least width the bar's parts keep side by side, the symbol left out.
    [[nodiscard]] double largeurMinimale() const;

Q_SIGNALS:
    void boutonsRefaits();

protected:
    void changeEvent(QEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    // The style's background of the bar, drawn once per size, scale, palette and window state, then
    // laid down as it is: drawn afresh at each paint, its lines go through the painter's helper
    // threads, which the paint of the whole window then waits for.
    void paintEvent(QPaintEvent* evenement) override;

private:
    [[nodiscard]] MesuresDeBarre::Groupes groupesMinimaux() const;
    void construireLesBoutons();
    void refaireAnalyser();
    void refaireLeTri();
    // Every button's title in the interface language of the moment, the same buttons kept.
    void retitrer();
    void disposer();

    CommandesDeLaBarre commandes;
    EtatDeLaBarre etat_;
    QString titreDuTri;
    double largeurFenetre = 1100;
    double largeurCote = 0;
    double marge = 10;
    double largeurRecherche = 170;
    QWidget* contenu;
    QWidget* espaceGauche;
    QWidget* travail;
    QWidget* gauche;
    QWidget* recherche;
    QWidget* fin;
    QWidget* droite;
    QWidget* cadreDuSymbole;
    QWidget* symbole_;
    ChampDeRecherche* champ_;
    std::array<BoutonDeBarre*, 6> boutons{};
    BoutonDeBarre* tri = nullptr;
    BoutonDeBarre* reglages = nullptr;
    IconeDesReglages* iconeDesReglages = nullptr;
    double opaciteConstruite = -1;
    QString langueConstruite;
    // The background as drawn for the active window and for an inactive one (the settings window in
    // front) where their palettes differ, each with what it was drawn for: size, scale, palette, and
    // the style's state of the bar.
    struct Fond {
        QPixmap image;
        std::tuple<QSize, qreal, qint64, int, int, int> cle;
    };
    std::array<Fond, 2> fonds;
};
