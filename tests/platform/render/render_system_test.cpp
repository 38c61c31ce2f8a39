/*
 * Draws small scenes through the whole engine into the offscreen window and compares the pixels
 * read back with colours worked out by hand. A typical test adjusts the scene's RenderSettings,
 * adds a camera and some boxes, runs a frame and samples the image; a later change is judged
 * against a frame captured before it. Draw, cull, upload and reuse counters cover what a picture
 * cannot show, such as batching or skipped work. Drawables and overlays defined here stand in for
 * effects and UI, and record how the render system calls them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "demo_scene.h"
#include "platform/image/png.h"
#include "platform/render/dynamic_drawable.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/mesh_holder.h"
#include "platform/render/scene_capture.h"
#include "platform/render/scene_dimmer.h"
#include "render_fixture.h"

namespace lr {
namespace {

using testing::RenderFixture;

class RenderSystemTest : public RenderFixture {
  protected:
    // This is the scene's live settings object, so a write takes effect in the next frame. The
    // scene belongs to the test's own engine, so nothing has to be restored afterwards.
    RenderSettings& Settings() { return GetScene().Extension<RenderSettings>(); }

    // A given mesh makes `size` irrelevant and a given material makes `color` irrelevant. Tests
    // that need renderers to share a batch must pass both, because each call without them creates
    // new ones.
    Renderer& AddBox(Vec3 position, Color color, Vec3 size = {2, 2, 2}, MeshRef mesh = {},
                     MaterialRef material = {}) {
        if (!mesh) mesh = MakeBox(size);
        if (!material) material = demo::MakeMaterial(color);
        return demo::AddRenderer(GetScene(), "Box", mesh, material, position);
    }
};

TEST_F(RenderSystemTest, SkyFadesFromHorizonColourToTopColour) {
    Settings().skyTopColor = {0.1f, 0.3f, 0.9f};
    Settings().skyHorizonColor = {0.95f, 0.85f, 0.6f};
    AddCamera();
    Image frame = RenderFrame();
    ASSERT_TRUE(frame.IsValid());
    Color top = PixelAt(frame, frame.width / 2, 0);
    // The camera looks level, which puts the horizon at half the image height.
    Color horizon = PixelAt(frame, frame.width / 2, frame.height / 2);
    EXPECT_LT(ColorDistance(horizon, Settings().skyHorizonColor), 0.06f);
    // The top row does not look straight up, so it need not have reached the top colour, only be
    // nearer to it than to the horizon's.
    EXPECT_LT(ColorDistance(top, Settings().skyTopColor),
              ColorDistance(top, Settings().skyHorizonColor));
    EXPECT_GT(top.b, top.r);
    // Looking level, everything below the horizon shows the horizon colour.
    EXPECT_LT(ColorDistance(PixelAt(frame, 5, frame.height - 1), Settings().skyHorizonColor),
              0.06f);
}

TEST_F(RenderSystemTest, LiveDimmersDarkenSceneAndSkyGraduallyAndTheDarkestWins) {
    AddCamera();
    AddBox({0, 0, 6}, {0.8f, 0.6f, 0.4f});
    // The undimmed reference has to be taken before the first dimmer exists.
    Image lit = RenderFrame();
    ASSERT_TRUE(lit.IsValid());
    SceneObject& menu = GetScene().CreateObject("Menu");
    menu.AddComponent<SceneDimmer>(0.5f);
    SceneObject& offer = GetScene().CreateObject("Offer");
    offer.AddComponent<SceneDimmer>(0.25f);
    // Created but switched off, so at first only the menu's 0.5 may count.
    offer.SetActive(false);

    RenderFrame();
    EXPECT_GT(render.SceneBrightness(), 0.9f);  // eases, no jump
    // Thirty frames are half a second. The exact comparison needs the easing to arrive at its
    // target, not just approach it.
    for (int i = 0; i < 30; ++i) RenderFrame();
    EXPECT_FLOAT_EQ(render.SceneBrightness(), 0.5f);
    offer.SetActive(true);
    Image dim;
    for (int i = 0; i < 30; ++i) dim = RenderFrame();
    // With both live the result is the smaller value, 0.25, and not the product 0.125.
    EXPECT_FLOAT_EQ(render.SceneBrightness(), 0.25f);
    // One point on the box and one in the sky, since both have to darken by the same factor.
    for (auto [x, y] : {std::pair{lit.width / 2, lit.height / 2}, std::pair{lit.width / 2, 0}}) {
        float before = Brightness(PixelAt(lit, x, y)), after = Brightness(PixelAt(dim, x, y));
        EXPECT_NEAR(after, before * 0.25f, 0.03f) << x << "," << y;
    }

    menu.SetActive(false);
    offer.SetActive(false);
    for (int i = 0; i < 30; ++i) RenderFrame();
    // With no dimmer left active, brightness eases back to full.
    EXPECT_FLOAT_EQ(render.SceneBrightness(), 1.0f);
}

TEST_F(RenderSystemTest, LitFaceIsBrighterThanAmbientOnlyAndKeepsItsColour) {
    const Color base{0.8f, 0.35f, 0.2f};
    Settings().fog = false;
    Settings().lightColor = {0.8f, 0.8f, 0.8f};
    Settings().ambientColor = {0.3f, 0.3f, 0.3f};
    AddCamera();
    AddBox({0, 0, 6}, base);

    struct Case {
        Vec3 lightDirection;
        float expectedLight;  // light reaching the face that looks at the camera (-Z)
    };
    // The direction is the way the light travels. Ambient reaches this face scaled by 0.85, so the
    // two cases give 0.255 + 0.8 = 1.055 and 0.255; base red 0.8 is then seen as 0.844 and 0.204.
    const Case cases[] = {
        {{0, 0, 1}, 0.3f * 0.85f + 0.8f},  // travelling away from the camera: the face is lit
        {{0, 0, -1}, 0.3f * 0.85f},        // from behind the box: ambient only
    };
    Color seen[2];
    for (int i = 0; i < 2; ++i) {
        Settings().lightDirection = cases[i].lightDirection;
        seen[i] = Center(RenderFrame());
        SCOPED_TRACE(i);
        EXPECT_NEAR(seen[i].r, Clamp01(base.r * cases[i].expectedLight), 0.03f);
        EXPECT_NEAR(seen[i].g, Clamp01(base.g * cases[i].expectedLight), 0.03f);
        EXPECT_NEAR(seen[i].b, Clamp01(base.b * cases[i].expectedLight), 0.03f);
    }
    // The expected ratio is about 4 (1.055 / 0.255), so a factor of 2 leaves room for rounding.
    EXPECT_GT(Brightness(seen[0]), Brightness(seen[1]) * 2);
}

TEST_F(RenderSystemTest, MirroredRenderersShowTheirOuterFaces) {
    Settings().fog = false;
    Settings().lightDirection = {0, 0, 1};  // lights the faces looking at the camera only
    AddCamera();
    // One mesh and one material are used for both pictures, so the scale set below is the only
    // difference between them.
    MeshRef mesh = MakeBox({2, 2, 2});
    MaterialRef material = demo::MakeMaterial({0.6f, 0.6f, 0.6f});
    AddBox({0, 0, 6}, {}, {}, mesh, material);
    Color plain = Center(RenderFrame());
    // The box is the only renderer, hence item 0. A scale of -1 on one axis reverses the winding
    // of the triangles on screen, so the side to cull has to be swapped with it.
    GetScene().Extension<LiveList<Renderer>>().Items()[0]->Object().SetLocalScale({-1, 1, 1});
    Color mirrored = Center(RenderFrame());
    // Culling the wrong side would show the unlit inside of the far face.
    EXPECT_NEAR(Brightness(mirrored), Brightness(plain), 0.02f);
    // Shows that the reference itself was lit; two equally dark pictures would pass the comparison
    // above.
    EXPECT_GT(Brightness(plain), 0.6f);
}

TEST_F(RenderSystemTest, UnlitEmissionAndFogFollowTheMaterial) {
    Settings().lightDirection = {0, 0, -1};  // the face seen gets no direct light
    Settings().ambientColor = {0.2f, 0.2f, 0.2f};
    Settings().fogColor = {0.0f, 1.0f, 0.0f};
    // The fog is complete 2 units from the camera while the box's near face is at 5, so the
    // material's fog flag decides between no fog and full fog.
    Settings().fogStart = 1;
    Settings().fogEnd = 2;
    AddCamera();
    Renderer& r = AddBox({0, 0, 6}, {0.5f, 0.5f, 0.5f});
    Material& m = r.GetMaterial();

    m.fog = false;
    m.unlit = true;
    Color unlit = Center(RenderFrame());
    // The material's 0.5 appears as it is, although ambient light alone would leave only a
    // fraction of it.
    EXPECT_NEAR(unlit.r, 0.5f, 0.03f);
    EXPECT_NEAR(unlit.g, 0.5f, 0.03f);

    m.unlit = false;
    m.emission = {0.5f, 0, 0, 1};
    Color emissive = Center(RenderFrame());
    // Emission is added after lighting and is not scaled by it: 0.5 * 0.2 * 0.85 + 0.5 = 0.585.
    EXPECT_NEAR(emissive.r, 0.5f * 0.2f * 0.85f + 0.5f, 0.03f);

    m.fog = true;
    Color fogged = Center(RenderFrame());  // 5 units away, well past the fog's end
    // Fog is applied last, so it covers the emission too.
    EXPECT_LT(ColorDistance(fogged, Settings().fogColor), 0.05f);
}

TEST_F(RenderSystemTest, TranslucentMeshesBlendByTheirMaterialsAlpha) {
    Settings().fog = false;
    AddCamera();
    const Color back{0.8f, 0.1f, 0.1f, 1.0f};
    // Large enough to lie behind the small front box at the image centre, so the colour being
    // blended over is known.
    Renderer& behind = AddBox({0, 0, 9}, back, {6, 6, 1});
    behind.GetMaterial().unlit = true;
    Renderer& front = AddBox({0, 0, 5}, {}, {1, 1, 1});
    Material& m = front.GetMaterial();
    m.unlit = true;
    const struct {
        BlendMode blend;
        float alpha;
    } cases[] = {{BlendMode::Alpha, 0.25f},
                 {BlendMode::Alpha, 0.75f},
                 {BlendMode::Additive, 0.5f},
                 {BlendMode::Opaque, 0.5f}};
    const Color paint{0.1f, 0.2f, 0.9f, 1.0f};
    for (const auto& c : cases) {
        // Packs the case into one number for the failure message: the blend mode in the tens, and
        // 1, 2 or 3 for an alpha of 0.25, 0.5 or 0.75.
        SCOPED_TRACE(static_cast<int>(c.blend) * 10 + static_cast<int>(c.alpha * 4));
        m.blend = c.blend;
        m.color = {paint.r, paint.g, paint.b, c.alpha};
        Color seen = Center(RenderFrame());
        // An opaque material ignores its alpha and paints at full strength.
        float a = c.blend == BlendMode::Opaque ? 1.0f : c.alpha;
        // The share of the background that remains. For red, Alpha at 0.25 gives 0.1 * 0.25 + 0.8
        // * 0.75 = 0.625, Additive at 0.5 gives 0.05 + 0.8 = 0.85, and Opaque gives just 0.1.
        float keep = c.blend == BlendMode::Alpha      ? 1.0f - a
                     : c.blend == BlendMode::Additive ? 1.0f
                                                      : 0.0f;
        EXPECT_NEAR(seen.r, Clamp01(paint.r * a + back.r * keep), 0.03f);
        EXPECT_NEAR(seen.g, Clamp01(paint.g * a + back.g * keep), 0.03f);
        EXPECT_NEAR(seen.b, Clamp01(paint.b * a + back.b * keep), 0.03f);
    }
}

TEST_F(RenderSystemTest, FogDeepensLinearlyWithDepthOnSmallAndLongTriangles) {
    // Small boxes take their fog per vertex, the long floor per pixel; both must follow the
    // same ramp from the fog's start to its end.
    Settings().fogColor = {0, 0, 1};
    Settings().fogStart = 10;
    Settings().fogEnd = 30;
    AddCamera({0, 3, 0});
    MaterialRef red = demo::MakeMaterial({1, 0, 0});
    // Unlit red against blue fog lets the pixel be read directly: blue is the share of fog and red
    // is the rest.
    red->unlit = true;
    demo::AddRenderer(GetScene(), "Floor", MakePlane({20, 80}), red, {0, 0, 40});
    MeshRef box = MakeBox({1, 1, 1});
    // These depths give fog 0, 0.3, 0.5, 0.85 and 1. The first and last lie outside the ramp and
    // test the clamping at both ends.
    const float depths[] = {6, 16, 20, 27, 40};
    // Set apart so none hides another.
    auto boxX = [](float z) {
        return z < 10 ? -4.0f : z < 18 ? -2.0f : z < 25 ? 2.0f : z < 30 ? 4.0f : 1.0f;
    };
    // The box is one unit deep, so placing its centre half a unit further back puts the face seen
    // by the camera exactly at depth z.
    for (float z : depths)
        demo::AddRenderer(GetScene(), "Box", box, red, {boxX(z), 2.5f, z + 0.5f});
    Image frame = RenderFrame();
    ASSERT_TRUE(frame.IsValid());
    Camera& camera = *Camera::Main(GetScene());
    for (float z : depths) {
        SCOPED_TRACE(z);
        float fog = Clamp01((z - 10) / 20);
        // A floor point and the middle of a box face at the same depth must show the same fog,
        // although it is worked out differently for each.
        for (Vec3 at : {Vec3{0, 0, z}, Vec3{boxX(z), 2.5f, z}}) {
            Vec2 p = camera.WorldToScreenPoint(at);
            Color seen = PixelAt(frame, static_cast<int>(p.x), static_cast<int>(p.y));
            EXPECT_NEAR(seen.r, 1 - fog, 0.03f) << (at.y > 0 ? "box" : "floor");
            EXPECT_NEAR(seen.b, fog, 0.03f) << (at.y > 0 ? "box" : "floor");
        }
    }
}

TEST_F(RenderSystemTest, RenderersSharingMeshAndMaterialAreInstanced) {
    // High and tilted down so that the whole grid, 20 columns by 15 rows, is in view.
    AddCamera({0, 30, -40}, 30);
    MeshRef mesh = MakeBox({1, 1, 1});
    MaterialRef material = demo::MakeMaterial(Color::White());
    for (int i = 0; i < 300; ++i)
        AddBox({static_cast<float>(i % 20) * 2 - 20, 0, static_cast<float>(i / 20) * 2}, {}, {},
               mesh, material);
    RenderFrame();
    // Nothing may be culled here, or a low draw count would prove little about instancing.
    EXPECT_EQ(render.CulledLastFrame(), 0);
    EXPECT_LE(render.DrawCallsLastFrame(), 3);  // sky + the boxes (+ nothing else)

    // Per-renderer colours (own material copies) still share one batch.
    auto& renderers = GetScene().Extension<LiveList<Renderer>>().Items();
    // Writing through GetMaterial gives each renderer its own copy. Colour travels with the
    // instance, so the copies still match in the state that batches are grouped by.
    for (size_t i = 0; i < renderers.size(); ++i)
        renderers[i]->GetMaterial().color = Color::Hex(static_cast<unsigned>(i) * 0x10305u);
    RenderFrame();
    EXPECT_LE(render.DrawCallsLastFrame(), 3);
}

TEST_F(RenderSystemTest, DemoSceneDrawsInFewCallsAndLooksRight) {
    demo::DemoScene scene = demo::BuildDemoScene(GetScene());
    Image frame = RenderFrame();
    ASSERT_TRUE(frame.IsValid());
    EXPECT_GT(scene.rendererCount, 250);
    // More than 250 renderers in fewer than 20 calls is possible only if they are drawn as
    // instances.
    EXPECT_LT(render.DrawCallsLastFrame(), 20);

    const RenderSettings& s = Settings();
    Color top = PixelAt(frame, frame.width / 2, 0);
    EXPECT_LT(ColorDistance(top, s.skyTopColor), ColorDistance(top, s.skyHorizonColor));
    // Bottom centre is road: grey, neither sky nor grass.
    Color road = PixelAt(frame, frame.width / 2 + 20, frame.height - 4);
    // Nearly equal red and blue mean grey, which rules out a blue sky.
    EXPECT_LT(std::fabs(road.r - road.b), 0.12f);
    EXPECT_LT(Brightness(road), 0.6f);
    // Far down the road the fog hides the end: it fades into the horizon colour.
    Vec2 far = scene.camera->WorldToScreenPoint({0, 0, 300});
    // The sample is taken one row below the projected point, towards the road.
    Color distant = PixelAt(frame, static_cast<int>(far.x), static_cast<int>(far.y) + 1);
    EXPECT_LT(ColorDistance(distant, s.fogColor), 0.1f);

    // LR_DEMO_PNG=<file> keeps the picture for a look.
    if (const char* path = std::getenv("LR_DEMO_PNG")) {
        std::vector<uint8_t> png = EncodePng(frame, PngChannels::Rgb);
        FILE* f = std::fopen(path, "wb");
        // Once a picture has been asked for, a file that cannot be opened fails the test.
        ASSERT_NE(f, nullptr) << path;
        std::fwrite(png.data(), 1, png.size(), f);
        std::fclose(f);
    }
}

TEST_F(RenderSystemTest, MeshAndTextureUploadOnceAndAgainAfterAChange) {
    Settings().fog = false;
    Settings().lightDirection = {0, 0, 1};
    AddCamera();
    auto texture = std::make_shared<Texture>(4, 4, 0xff0000ffu);
    Renderer& r = AddBox({0, 0, 6}, Color::White());
    r.GetMaterial().mainTexture = texture;
    r.GetMaterial().unlit = true;
    MeshRef mesh = r.Object().GetComponent<MeshHolder>()->SharedMesh();

    Color red = Center(RenderFrame());
    ASSERT_NE(render.Renderer(), nullptr);
    // Read after the first frame, when mesh and texture are already on the GPU. Later counts are
    // compared with this one, so each change has to cost exactly one upload.
    int uploads = render.Renderer()->Device().UploadCount();
    RenderFrame();
    EXPECT_EQ(render.Renderer()->Device().UploadCount(), uploads);
    EXPECT_GT(red.r, 0.9f);
    EXPECT_LT(red.g, 0.1f);

    // The replacement also has another size, 2x2 instead of 4x4, in the same Texture object. The
    // device copy must follow both the size and the pixels.
    texture->SetPixels(Image::Filled(2, 2, 0, 0, 255, 255));
    Color blue = Center(RenderFrame());
    EXPECT_EQ(render.Renderer()->Device().UploadCount(), uploads + 1);
    EXPECT_GT(blue.b, 0.9f);
    EXPECT_LT(blue.r, 0.1f);

    // Moving the box's vertices away from the centre must show on screen.
    std::vector<Vec3> moved = mesh->Vertices();
    // The box is 2 wide, so the shift moves it from -1..1 to 1.5..3.5 and clears the image centre,
    // where the sky then shows.
    for (Vec3& v : moved) v.x += 2.5f;
    mesh->SetVertices(moved);
    Color sky = Center(RenderFrame());
    EXPECT_EQ(render.Renderer()->Device().UploadCount(), uploads + 2);
    EXPECT_LT(ColorDistance(sky, Settings().skyHorizonColor), 0.06f);
}

// A mesh that can be built again lets its lists go once they are on the GPU and goes on drawing
// from there, keeping its bounds and counts; a renderer on a new device (as after a lost
// context) builds them again for its own upload. A mesh without a rebuild function keeps them.
TEST_F(RenderSystemTest, RebuildableMeshDrawsFromTheGpuAfterItsListsAreReleased) {
    Settings().fog = false;
    AddCamera();
    int builds = 0;
    // Counts its own calls. The direct call below is the first, so any further count is a rebuild
    // asked for by the renderer.
    auto build = [&builds] {
        ++builds;
        return MakeBox({2, 2, 2});
    };
    MeshRef released = build();
    released->SetRebuild(build);
    MeshRef kept = MakeBox({2, 2, 2});
    Renderer& left = AddBox({-2.5f, 0, 8}, Color::Hex(0xff0000), {}, released);
    AddBox({2.5f, 0, 8}, Color::Hex(0xff0000), {}, kept);
    // Bounds and counts are noted while the lists still exist, to compare with what the mesh
    // reports once they are gone.
    const Bounds bounds = released->LocalBounds();
    const size_t vertices = released->VertexCount(), triangles = released->TriangleCount();
    // `x` is a fraction of the image width, which keeps the test independent of the window size.
    auto redAt = [](const Image& shot, float x) {
        Color c = PixelAt(shot, static_cast<int>(x * shot.width), shot.height / 2);
        return c.r > 0.5f && c.g < 0.3f;
    };

    // The first frame uploads the mesh and releases its lists; the second has only the GPU copy to
    // draw from.
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        Image shot = RenderFrame();
        EXPECT_TRUE(redAt(shot, 0.3f) && redAt(shot, 0.7f));
        EXPECT_TRUE(released->DataReleased());
        EXPECT_TRUE(released->positions.empty() && released->indices.empty());
        EXPECT_FALSE(kept->DataReleased());
        EXPECT_EQ(released->VertexCount(), vertices);
        EXPECT_EQ(released->TriangleCount(), triangles);
        EXPECT_EQ(released->LocalBounds().extents, bounds.extents);
        EXPECT_EQ(left.WorldBounds().center, Vec3(-2.5f, 0, 8));
    }
    EXPECT_EQ(builds, 1) << "drawing again neither builds nor uploads again";

    RenderSystem fresh;
    // Capture is taken out and added again after the new render system, keeping the order of
    // SetUp: drawing first, then reading the picture.
    engine.RemoveSystem(capture);
    engine.RemoveSystem(render);
    engine.AddSystem(fresh);
    engine.AddSystem(capture);
    Image shot = RenderFrame();
    // `fresh` is a local, so it must leave the engine before the test ends. The fixture's own
    // systems go back in because TearDown removes them.
    engine.RemoveSystem(capture);
    engine.RemoveSystem(fresh);
    engine.AddSystem(render);
    engine.AddSystem(capture);
    EXPECT_TRUE(redAt(shot, 0.3f) && redAt(shot, 0.7f));
    // The new device had no copy of the mesh and its lists were empty, so exactly one more build
    // was needed, after which they were released again.
    EXPECT_EQ(builds, 2);
    EXPECT_TRUE(released->DataReleased());

    // A written mesh is its writer's again: it keeps the lists it is given.
    released->SetVertices(kept->Vertices());
    released->indices = kept->indices;
    // `indices` is assigned directly as a public field, so the change has to be announced by hand.
    released->MarkChanged();
    RenderFrame();
    // The build function cannot be relied on to reproduce lists written from outside, so releasing
    // them would lose data.
    EXPECT_FALSE(released->DataReleased());
    EXPECT_EQ(released->VertexCount(), vertices);
}

TEST_F(RenderSystemTest, MinifiedTexturesShowTheAverageOfTheirTexels) {
    // A fine black-and-white checker of odd size seen from far away: its mip levels (every one
    // of them, or the texture is incomplete and samples black) average it to mid grey.
    Settings().fog = false;
    AddCamera();
    // 48 by 20 halves to 24x10, 12x5, 6x2, 3x1 and 1x1. The odd sizes on the way are where a wrong
    // level size would leave the chain incomplete.
    Image checker = Image::Filled(48, 20, 0, 0, 0, 255);
    for (int y = 0; y < checker.height; ++y)
        for (int x = 0; x < checker.width; ++x)
            if ((x + y) % 2 == 0)
                for (int i = 0; i < 3; ++i) checker.Pixel(x, y)[i] = 255;
    Renderer& r = AddBox({0, 0, 60}, Color::White());
    r.GetMaterial().mainTexture = std::make_shared<Texture>(std::move(checker));
    r.GetMaterial().unlit = true;
    Image frame = RenderFrame();
    ASSERT_TRUE(frame.IsValid());
    // Without averaging, a pixel would show a single black or white texel. Three neighbours guard
    // against one happening to look right.
    for (int dx : {-1, 0, 1}) {
        Color seen = PixelAt(frame, frame.width / 2 + dx, frame.height / 2);
        EXPECT_NEAR(Brightness(seen), 0.5f, 0.1f) << dx;
    }
}

// A square of colour in front of the camera, rebuilt every frame.
class TestQuad final : public ComponentOf<TestQuad>, public DynamicDrawable {
  public:
    Color color{1, 0, 0, 0.5f};
    BlendMode blend = BlendMode::Alpha;
    int simulated = 0;
    float lastDt = 0;

    void Simulate(float dt) override {
        ++simulated;
        lastDt = dt;
    }
    void BuildGeometry(const CameraView& view, DynamicBatch& out) override {
        // Placed relative to the view, 4 units ahead and reaching 1 unit to each side, so it
        // covers the image centre wherever the camera stands.
        Vec3 c = view.position + view.forward * 4;
        Vec3 r = view.right, u = view.up;
        Vec3 p[4] = {c - r - u, c + r - u, c + r + u, c - r + u};
        // The batch takes plain triangles, so the two corners on the shared diagonal, 0 and 2, are
        // written twice.
        for (int i : {0, 1, 2, 0, 2, 3}) out.vertices.push_back({p[i], {0, 0}, color});
    }
    BlendMode BatchBlend() const override { return blend; }

  protected:
    // Being in the list is what gets the quad simulated and drawn. The list is handed a plain
    // pointer, so each Add needs its Remove on disabling.
    void OnEnable() override { GetScene().Extension<LiveList<DynamicDrawable>>().Add(this); }
    void OnDisable() override { GetScene().Extension<LiveList<DynamicDrawable>>().Remove(this); }
};

TEST_F(RenderSystemTest, DynamicDrawablesAreSimulatedAndBlendedOverTheScene) {
    Settings().fog = false;
    Settings().skyHorizonColor = {0, 0, 1};
    AddCamera();
    auto& quad = GetScene().CreateObject("Quad").AddComponent<TestQuad>();

    Color alpha = Center(RenderFrame());
    EXPECT_EQ(quad.simulated, 1);
    EXPECT_FLOAT_EQ(quad.lastDt, 1.0f / 60.0f);
    // Half red over a blue sky keeps half of the blue.
    EXPECT_NEAR(alpha.r, 0.5f, 0.03f);
    EXPECT_NEAR(alpha.b, 0.5f, 0.03f);

    quad.blend = BlendMode::Additive;
    Color added = Center(RenderFrame());
    EXPECT_NEAR(added.r, 0.5f, 0.03f);
    // Additive blending adds the quad's 0.5 red and leaves the blue behind it at full strength.
    EXPECT_NEAR(added.b, 1.0f, 0.03f);

    quad.Object().SetActive(false);
    Color gone = Center(RenderFrame());
    // Still 2 after a third frame: a disabled drawable is not simulated either.
    EXPECT_EQ(quad.simulated, 2);
    EXPECT_NEAR(gone.r, 0.0f, 0.03f);
}

// A frame that would draw the picture on screen draws nothing; each kind of change draws the
// next frame, and the picture it draws is the changed one.
TEST_F(RenderSystemTest, StillFramesAreReusedAndEveryChangeDrawsTheNextFrame) {
    Settings().fog = false;
    Settings().lightDirection = {0, 0, 1};
    Camera& camera = AddCamera();
    auto texture = std::make_shared<Texture>(4, 4, 0xff0000ffu);
    Renderer& box = AddBox({0, 0, 6}, Color::White());
    box.GetMaterial().mainTexture = texture;
    box.GetMaterial().unlit = true;
    MeshRef mesh = box.Object().GetComponent<MeshHolder>()->SharedMesh();
    // Returns true if the frame was really drawn and false if the previous picture was kept.
    auto frame = [&] {
        engine.Frame(1.0f / 60.0f);
        return !render.LastFrameReused();
    };
    // Reads the framebuffer directly. A capture request would itself cause a fresh frame and so
    // hide what the reused one left on screen.
    auto centre = [&] {
        return Center(ScreenCapture::ReadFramebuffer(static_cast<int>(engine.ScreenSize().x),
                                                     static_cast<int>(engine.ScreenSize().y)));
    };
    // The first few frames are drawn even though nothing changes; reuse can begin only after them.
    for (int i = 0; i < RenderSystem::kFramesDrawnFirst; ++i) EXPECT_TRUE(frame()) << i;
    EXPECT_FALSE(frame());
    EXPECT_FALSE(engine.PictureDrawn());
    EXPECT_EQ(render.DrawCallsLastFrame(), 0);
    EXPECT_EQ(render.FramesReused(), 1);

    const Vec2 size = engine.ScreenSize();
    // Declared outside the table so that the requested slot outlives the lambda that fills it.
    SceneCapture::Slot sceneShot;
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    // The changes are applied in this order and add up. The half-size screen must come before the
    // entry that restores it, since setting an unchanged size would be no change.
    const Change changes[] = {
        {"new pixels in the same texture",
         [&] { texture->SetPixels(Image::Filled(4, 4, 0, 0, 255, 255)); }},
        {"the mesh's vertices changed", [&] { mesh->MarkChanged(); }},
        {"the camera moved",
         [&] {
             camera.Object().SetPosition({0.01f, 0, 0});
         }},
        {"the object's colour",
         [&] {
             box.GetMaterial().color = {1, 1, 0.5f};
         }},
        {"the fog", [&] { Settings().fog = true; }},
        {"the sky", [&] { Settings().skyTopColor = Color::Black(); }},
        {"a smaller screen", [&] { engine.SetScreenSize(size * 0.5f); }},
        {"the screen as it was", [&] { engine.SetScreenSize(size); }},
        {"a fresh picture asked for", [&] { engine.RequestFreshPicture(); }},
        {"a picture of the scene asked for",
         [&] { sceneShot = GetScene().Extension<SceneCapture>().Request(); }},
    };
    for (const Change& change : changes) {
        change.make();
        EXPECT_TRUE(frame()) << change.what;
        // One change costs one drawn frame; with nothing new after it, the next frame is reused
        // again.
        EXPECT_FALSE(frame()) << "after " << change.what;
    }
    // The texture's new pixels (blue) are what the drawn frames show.
    EXPECT_GT(centre().b, 0.4f);
    // The loop also tinted the box to {1, 1, 0.5}, which halves the texture's blue to about 0.5.
    // That is why the blue bound is only 0.4.
    EXPECT_LT(centre().r, 0.6f);

    // A screenshot after reused frames reads a freshly drawn picture.
    EXPECT_FALSE(frame());
    Image shot = RenderFrame();
    EXPECT_FALSE(render.LastFrameReused());
    ASSERT_TRUE(shot.IsValid());
    EXPECT_GT(Center(shot).b, 0.4f);

    // Nothing is left on screen for longer than longestReuseSeconds.
    render.longestReuseSeconds = 0.05;
    int drawn = 0;
    // At 60 frames a second 0.05 s is about 3 frames, so 12 frames bring 3 or 4 redraws. The
    // bounds leave room for rounding in the summed time.
    for (int i = 0; i < 12; ++i) drawn += frame();
    EXPECT_GE(drawn, 2);
    EXPECT_LE(drawn, 4);
}

class RecordingOverlay final : public OverlayDrawer {
  public:
    int calls = 0, width = 0, height = 0;
    Color sceneUnder;
    void DrawOverlay(Engine&, int w, int h) override {
        ++calls;
        width = w;
        height = h;
        uint8_t px[4];
        // Reads the centre pixel before painting anything, as proof that the scene was already in
        // the framebuffer when the overlay was called.
        glReadPixels(w / 2, h / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        sceneUnder = {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f};
        // Paint the top-left corner: the overlay's drawing must survive to the capture.
        glEnable(GL_SCISSOR_TEST);
        // GL counts rows from the bottom, so the top ten rows start at h - 10. The scissor limits
        // the clear to this corner.
        glScissor(0, h - 10, 10, 10);
        glClearColor(1, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // The scissor state would otherwise persist and clip later clears and draws to the corner.
        glDisable(GL_SCISSOR_TEST);
    }
};

TEST_F(RenderSystemTest, OverlaysDrawAfterTheSceneAndUntilRemoved) {
    Settings().fog = false;
    Settings().lightDirection = {0, 0, 1};
    AddCamera();
    AddBox({0, 0, 6}, {0, 1, 0}).GetMaterial().unlit = true;
    RecordingOverlay overlay;
    render.AddOverlay(overlay);
    render.AddOverlay(overlay);  // once only
    Image frame = RenderFrame();
    // Adding the same overlay twice must not make it draw twice.
    EXPECT_EQ(overlay.calls, 1);
    EXPECT_EQ(overlay.width, frame.width);
    EXPECT_EQ(overlay.height, frame.height);
    EXPECT_GT(overlay.sceneUnder.g, 0.9f);
    // Image rows start at the top, so (2, 2) lies in the painted corner. Finding it there shows
    // that the capture is read after the overlays.
    EXPECT_LT(ColorDistance(PixelAt(frame, 2, 2), Color::Magenta()), 0.05f);

    // `overlay` is a local, so it has to be removed before it goes out of scope.
    render.RemoveOverlay(overlay);
    RenderFrame();
    EXPECT_EQ(overlay.calls, 1);
}

TEST_F(RenderSystemTest, CaptureRoundTripsThroughPngAndFiles) {
    Settings().fog = false;
    AddCamera();
    // The bar spans y -2 to -1 with its near face at depth 5. With the view reaching 30 degrees
    // down, three quarters of the image height meets that face at y = -5 * tan 30 / 2 = -1.44,
    // inside the bar.
    AddBox({0, -1.5f, 6}, {1, 1, 0}, {20, 1, 2}).GetMaterial().unlit = true;
    Image frame = RenderFrame();
    ASSERT_TRUE(frame.IsValid());
    // Rows run top to bottom: sky above, the yellow bar below the centre.
    EXPECT_LT(ColorDistance(PixelAt(frame, frame.width / 2, frame.height * 3 / 4), {1, 1, 0}),
              0.05f);
    EXPECT_GT(PixelAt(frame, frame.width / 2, 0).b, 0.5f);

    PngDecodeResult decoded = DecodePng(EncodePng(frame, PngChannels::Rgb));
    ASSERT_TRUE(decoded.Ok()) << decoded.error;
    // The file carries no alpha, so the buffers can be equal only if the captured frame is opaque
    // throughout.
    EXPECT_EQ(decoded.image->rgba, frame.rgba);

    std::string path = ::testing::TempDir() + "capture_round_trip.png";
    bool written = false;
    capture.RequestToFile(path, [&](bool ok) { written = ok; });
    // The request is only queued; the file is written and the callback run within this frame.
    engine.Frame(1.0f / 60.0f);
    EXPECT_TRUE(written);
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::vector<uint8_t> bytes;
    // `c` is an int so that a 0xff byte stays distinct from EOF.
    for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
    std::fclose(f);
    PngDecodeResult fromFile = DecodePng(bytes);
    ASSERT_TRUE(fromFile.Ok()) << fromFile.error;
    EXPECT_EQ(fromFile.image->width, frame.width);

    ScopedLogCapture log;
    bool failed = true;
    capture.RequestToFile("/nonexistent-dir/x.png", [&](bool ok) { failed = !ok; });
    engine.Frame(1.0f / 60.0f);
    EXPECT_TRUE(failed);
    // A file that cannot be written is reported with exactly one log line.
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(RenderSystemTest, NothingBehindTheCameraIsDrawn) {
    AddCamera();
    MeshRef mesh = MakeBox({1, 1, 1});
    MaterialRef material = demo::MakeMaterial(Color::White());
    for (int i = 0; i < 10; ++i) AddBox({0, 0, -5.0f - i}, {}, {}, mesh, material);
    AddBox({0, 0, 5}, {}, {}, mesh, material);
    RenderFrame();
    // The ten boxes at z -5 to -14 are dropped before batching, so the queue holds a single
    // instance, the one ahead.
    EXPECT_EQ(render.CulledLastFrame(), 10);
    EXPECT_EQ(render.Queue().Instances().size(), 1u);
}

}  // namespace
}  // namespace lr

namespace lr {
namespace {

TEST_F(RenderSystemTest, ShadowCastersDarkenTheGroundAroundThem) {
    Settings().fog = false;
    AddCamera({0, 8, -6}, 50);
    Renderer& ground = AddBox({0, -0.5f, 4}, {0.8f, 0.8f, 0.8f}, {20, 1, 20});
    // Unlit ground shows its flat 0.8, so any darkening at the sampled point comes from the shadow
    // and not from the light.
    ground.GetMaterial().unlit = true;
    Renderer& box = AddBox({0, 0.5f, 4}, {0.2f, 0.2f, 0.9f}, {1, 1, 1});
    // The box reaches x = 0.5 and the ground's surface is at y = 0, so this point lies on the
    // ground 0.22 beyond the box's side, not on the box.
    Vec3 beside{0.72f, 0.0f, 4.0f};
    Vec2 p = Camera::Main(GetScene())->WorldToScreenPoint(beside);
    Color lit = PixelAt(RenderFrame(), static_cast<int>(p.x), static_cast<int>(p.y));
    // Only this flag changes between the two frames, and the camera stays still, so the same pixel
    // can be compared.
    box.castShadow = true;
    Color shaded = PixelAt(RenderFrame(), static_cast<int>(p.x), static_cast<int>(p.y));
    EXPECT_NEAR(lit.r, 0.8f, 0.03f);
    EXPECT_LT(Brightness(shaded), Brightness(lit) - 0.1f);
}

}  // namespace
}  // namespace lr

namespace lr {
namespace {

// The first frames also use the effects' draw states once, ahead of the first effect: that
// must neither show nor count as a draw, nor leave GL in an error.
TEST_F(RenderSystemTest, EffectStateWarmUpInTheFirstFramesDrawsNothing) {
    AddCamera({0, 2, -6}, 10);
    AddBox({0, 0, 0}, Color::Hex(0x3080c0));
    std::vector<Image> frames;
    std::vector<int> draws;
    for (int i = 0; i < 4; ++i) {
        // The capture makes each of these frames really draw; a reused one would report no draw
        // calls and spoil the comparison.
        frames.push_back(RenderFrame());
        draws.push_back(render.DrawCallsLastFrame());
    }
    // GL keeps an error until it is queried, so one check here covers all four frames.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    for (int i = 1; i < 4; ++i) {
        SCOPED_TRACE(i);
        // If the warm-up counted as a draw in some frames only, their totals would differ from the
        // first.
        EXPECT_EQ(draws[i], draws[0]);
        ASSERT_EQ(frames[i].rgba.size(), frames[0].rgba.size());
        // The images must agree byte for byte. Comparing inside EXPECT_TRUE keeps a failure from
        // printing whole pixel buffers.
        EXPECT_TRUE(frames[i].rgba == frames[0].rgba);
    }
}

}  // namespace
}  // namespace lr
