// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/AccessibiliteDeLaGrille.h"

#include "Models/Records/Photo.h"
#include "Views/Browsing/GrilleDesPhotos.h"
#include "Views/Browsing/ModeleDeLaGrille.h"
#include "Views/Browsing/PhotoCell.h"
#include "Views/Browsing/PhotoGridView.h"
#include "Views/Browsing/SelectionDeLaGrille.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

namespace {

// Presents the photo grid to assistive technologies as a list whose children are the cells in
// view. rendreLaGrilleAccessible() installs a factory and marks the viewport with a property that
// leads to its grid; when Qt asks for the viewport's interface, the factory finds the mark and
// returns a VueAccessible, which makes a CelluleAccessible per photo on request. A cell keeps only
// the grid and the photo's id, and looks up the rest at each call.
constexpr char proprieteDeLaGrille[] = "pictavoGrilleDesPhotos";

PhotoGridView* grilleDe(QObject* vue)
{
    // An object without the property yields a null pointer, which qobject_cast passes through.
    return vue ? qobject_cast<PhotoGridView*>(vue->property(proprieteDeLaGrille).value<QObject*>()) : nullptr;
}

// One shown cell.
class CelluleAccessible final : public QAccessibleInterface {
public:
    CelluleAccessible(PhotoGridView* grille, const QUuid& photo) : grille(grille), photo(photo) {}
    // Becomes false once the grid is destroyed or no longer finds the photo, since an assistive
    // tool may hold on to a cell for longer.
    [[nodiscard]] bool isValid() const override { return grille && donnees(); }
    // With no QObject behind the cell, Qt cannot find its interface from an object, so
    // VueAccessible::child() registers it by hand.
    [[nodiscard]] QObject* object() const override { return nullptr; }
    [[nodiscard]] QWindow* window() const override
    {
        auto* p = parent();
        return p ? p->window() : nullptr;
    }
    [[nodiscard]] QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    [[nodiscard]] QAccessibleInterface* parent() const override
    {
        return grille ? QAccessible::queryAccessibleInterface(grille->viewport()) : nullptr;
    }
    [[nodiscard]] QAccessibleInterface* child(int) const override { return nullptr; }
    [[nodiscard]] int childCount() const override { return 0; }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    [[nodiscard]] QString text(QAccessible::Text t) const override
    {
        const auto p = donnees();
        if (!p)
            return {};
        if (t == QAccessible::Name)
            return PhotoCell::descriptionAccessible(*p);
        if (t == QAccessible::Value || t == QAccessible::Description)
            return PhotoCell::resume(*p);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    [[nodiscard]] QRect rect() const override
    {
        if (!grille)
            return {};
        for (const auto& c : grille->suivi().cadres())
            if (c.photo == photo) {
                // Frames are measured from the top of the content, so the scrolled height is taken
                // off: with haut() at 500, a cell at y 620 lies 120 below the viewport's top.
                const QPointF haut = grille->viewport()->mapToGlobal(QPointF(0, -grille->zone().haut()));
                return c.rectangle.translated(haut).toAlignedRect();
            }
        return {};
    }
    [[nodiscard]] QAccessible::Role role() const override { return QAccessible::Graphic; }
    [[nodiscard]] QAccessible::State state() const override
    {
        QAccessible::State s;
        s.selectable = true;
        s.selected = grille && grille->selectionDeLaGrille().estAffichee(photo);
        return s;
    }

private:
    [[nodiscard]] std::shared_ptr<Photo> donnees() const { return grille ? grille->photoDe(photo) : nullptr; }
    QPointer<PhotoGridView> grille;
    QUuid photo;
};

// The viewport: its children are the cells in view, in display order.
class VueAccessible final : public QAccessibleWidget {
public:
    VueAccessible(QWidget* vue, PhotoGridView* grille) : QAccessibleWidget(vue, QAccessible::List), grille(grille) {}
    [[nodiscard]] int childCount() const override { return static_cast<int>(visibles().size()); }
    [[nodiscard]] QAccessibleInterface* child(int index) const override
    {
        const auto ids = visibles();
        if (index < 0 || index >= ids.size())
            return nullptr;
        const QUuid& id = ids[index];
        auto trouvee = enfants.constFind(id);
        // One interface is kept per photo, so a cell that scrolls away and returns keeps its
        // identity; it is made anew if Qt no longer knows its id. Registration hands ownership to
        // Qt, and enfants holds ids, not pointers.
        if (trouvee == enfants.cend() || !QAccessible::accessibleInterface(*trouvee)) {
            auto* enfant = new CelluleAccessible(grille, id);
            trouvee = enfants.insert(id, QAccessible::registerAccessibleInterface(enfant));
        }
        return QAccessible::accessibleInterface(*trouvee);
    }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* enfant) const override
    {
        const auto ids = visibles();
        // A cell that child() has not made yet has no entry: value() gives 0, which is no
        // registered interface's id, so it cannot match.
        for (int i = 0; i < ids.size(); ++i)
            if (enfants.value(ids[i]) == QAccessible::uniqueId(const_cast<QAccessibleInterface*>(enfant)))
                return i;
        return -1;
    }
    [[nodiscard]] QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? QStringLiteral("Photos") : QAccessibleWidget::text(t);
    }

private:
    // Worked out afresh at each call, so an index is good only until the next scroll or change of
    // layout. No visible zone means no children.
    [[nodiscard]] QList<QUuid> visibles() const
    {
        QList<QUuid> ids;
        if (!grille)
            return ids;
        if (const auto zone = grille->zone().zoneVisible())
            for (const auto& c : grille->suivi().cadres(*zone))
                ids.append(c.photo);
        return ids;
    }
    QPointer<PhotoGridView> grille;
    mutable QHash<QUuid, QAccessible::Id> enfants;
};

QAccessibleInterface* fabrique(const QString&, QObject* objet)
{
    // Qt offers the factory other objects too; a null result leaves them to its other factories.
    if (auto* grille = grilleDe(objet); grille && objet->isWidgetType())
        return new VueAccessible(static_cast<QWidget*>(objet), grille);
    return nullptr;
}

} // namespace

void rendreLaGrilleAccessible(PhotoGridView& grille)
{
    // A static initialiser runs once, so further grids share the one factory.
    static const bool installee = [] {
        QAccessible::installFactory(&fabrique);
        return true;
    }();
    (void)installee;
    // Qt keeps the first interface it makes for an object, so the mark must be set before the
    // viewport's is asked for.
    grille.viewport()->setProperty(proprieteDeLaGrille, QVariant::fromValue(static_cast<QObject*>(&grille)));
}
