#include "app/backdrop.h"

#include <cstring>

#include "common/asset_file.h"
#include "common/log.h"
#include "gui/layout.h"
#include "gui/screen_images.h"

using namespace irr;

namespace {

const char* const PlaneMeshPath = "meshes/plane_1920x1200.3ds";
const char* const BuiltPlaneName = "built:plane_1920x1200";
const core::dimension2df PlaneSize(1920.0f, 1200.0f);

}  // namespace

Backdrop::Backdrop(IrrlichtDevice* engine, const Layout& layout)
    // The splash is on the plane from the start. Then the title, as it is
    // needed first, then the others in the order the game has always loaded
    // them; the highlights stay loaded though no screen shows them.
    : device(engine),
      images({{SplashImage}, {TitleImage}, {GameImage}, {HighlightGreenImage}, {HighlightNoneImage}, {MenuImage}}) {
    scene::ISceneManager* scene = device->getSceneManager();
    backdropNode = scene->addMeshSceneNode(loadPlaneMesh(), nullptr, -1, core::vector3df(0, 0, 0),
                                           core::vector3df(0, 0, 0), core::vector3df(1, 1, 1), false);
    backdropNode->setMaterialFlag(video::EMF_LIGHTING, true);
    backdropNode->setPosition(core::vector3df(0, 0, layout.planeZ()));
    load(images[next++]);
    show(SplashImage);

    light = scene->addLightSceneNode(nullptr, core::vector3df(0, 0, 0), video::SColorf(1.0f, 1.0f, 1.0f, 1.0f),
                                     100.0f, -1);
    light->setLightType(video::ELT_POINT);
    light->setRadius(3000.0f);
    camera = scene->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100), -1, true);
    camera->setFarValue(layout.cameraFar);
    camera->setPosition(core::vector3df(0, 0, 0));
    camera->setTarget(core::vector3df(0, 0, 1));
}

void Backdrop::layOut(const Layout& layout) {
    backdropNode->setPosition(core::vector3df(0, 0, layout.planeZ()));
    camera->setAspectRatio(layout.cameraAspect);
    camera->setFarValue(layout.cameraFar);
}

void Backdrop::show(const char* path) {
    ScreenImage& shown = image(path);
    if (!shown.loaded) {
        load(shown);
    }
    backdropNode->setMaterialTexture(0, shown.texture);
}

void Backdrop::drawPlane() {
    scene::ISceneManager* scene = device->getSceneManager();
    std::vector<scene::ISceneNode*> hidden;
    for (scene::ISceneNode* node : scene->getRootSceneNode()->getChildren()) {
        if (node != backdropNode && node != light && node != camera && node->isVisible()) {
            node->setVisible(false);
            hidden.push_back(node);
        }
    }
    scene->drawAll();
    for (scene::ISceneNode* node : hidden) {
        node->setVisible(true);
    }
}

void Backdrop::drawOverPlane() {
    const bool planeShown = backdropNode->isVisible();
    backdropNode->setVisible(false);
    device->getSceneManager()->drawAll();
    backdropNode->setVisible(planeShown);
}

void Backdrop::loadNextImage() {
    while (imagesPending() && images[next].loaded) {
        ++next;
    }
    if (imagesPending()) {
        load(images[next++]);
    }
}

Backdrop::ScreenImage& Backdrop::image(const char* path) {
    for (ScreenImage& candidate : images) {
        if (std::strcmp(candidate.path, path) == 0) {
            return candidate;
        }
    }
    images.push_back({path});
    return images.back();
}

// A screen image, or null (the plane then shows untextured) when it cannot
// be had: missing, broken, or not a file the engine may open.
void Backdrop::load(ScreenImage& image) {
    image.texture = assetReadable(*device->getFileSystem(), image.path)
                        ? device->getVideoDriver()->getTexture(image.path)
                        : nullptr;
    image.loaded = true;
}

// The plane from the resources, or, when that is missing or broken, the same
// rectangle built in code so that every screen still shows.
scene::IMesh* Backdrop::loadPlaneMesh() {
    scene::ISceneManager* scene = device->getSceneManager();
    scene::IAnimatedMesh* mesh =
        assetReadable(*device->getFileSystem(), PlaneMeshPath) ? scene->getMesh(PlaneMeshPath) : nullptr;
    if (mesh && mesh->getMeshBufferCount() > 0) {
        return mesh;
    }
    logMessage("The plane mesh is missing or empty; building the backdrop plane in code");
    scene::IMesh* plane = scene->getGeometryCreator()->createPlaneMesh(PlaneSize);
    // The generated plane lies flat, facing up; stand it up to face the camera.
    core::matrix4 standUp;
    standUp.setRotationDegrees(core::vector3df(-90.0f, 0.0f, 0.0f));
    scene->getMeshManipulator()->transform(plane, standUp);
    // transform() turns only the positions; the normals must face the light too.
    scene->getMeshManipulator()->recalculateNormals(plane);
    // The mesh cache keeps it alive, like a mesh loaded from a file.
    scene::SAnimatedMesh* animated = new scene::SAnimatedMesh(plane);
    plane->drop();
    scene->getMeshCache()->addMesh(BuiltPlaneName, animated);
    animated->drop();
    return animated;
}
