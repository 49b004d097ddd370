// Case tables of graphics, their vertex streams and mesh effects and the raw image, run by
// UIEventSystemTests over canvases the fixture lays out and batches: each returns its failed
// cases, one a line.
using System;
using OrlenEngine;
using OrlenEngine.UI;
using OrlenTests.MathTypes;
using Object = OrlenEngine.Object;

namespace OrlenTests.UI
{
    using System.Collections.Generic;

    // The base graphic as it stands: a quad of its colour.
    public class PlainGraphic : Graphic
    {
    }

    public class PlainMaskable : MaskableGraphic
    {
    }

    // Answers raycasts as told and counts how often it was asked.
    public class RaycastFilterStub : MonoBehaviour, IRaycastFilter
    {
        public bool accepts = true;
        public int asked;

        public bool AcceptsRaycastAt(Vector2 sp, Camera eventCamera)
        {
            asked++;
            return accepts;
        }
    }

    public static class UIScene
    {
        // A graphic of the given kind and size under the parent.
        public static T Graphic<T>(TestScene scene, string name, Transform parent, Vector2 size) where T : Graphic
        {
            return scene.MakeRect(name, parent, size).gameObject.AddComponent<T>();
        }

        // The canvas update, after which nothing is left dirty.
        public static void Settle() { TestInput.UpdateCanvases(); }

        // A material with a main texture and the stencil properties masks set.
        public static Material StencilMaterial()
        {
            Material material = new Material("Shader \"Test/UI Stencil\" { Properties { _MainTex (\"Texture\", 2D) = \"white\" { } " +
                "_StencilComp (\"Comparison\", Float) = 8 _Stencil (\"ID\", Float) = 0 _StencilOp (\"Operation\", Float) = 0 " +
                "_StencilWriteMask (\"Write\", Float) = 255 _StencilReadMask (\"Read\", Float) = 255 _ColorMask (\"Colour\", Float) = 15 } " +
                "SubShader { Pass { Program \"vp\" { SubProgram { \"!!GLESvp\" } } Program \"fp\" { SubProgram { \"!!GLESfp\" } } } } }");
            material.name = "Base";
            return material;
        }

        public static string Positions(Mesh mesh)
        {
            Vector3[] vertices = mesh.vertices;
            List<string> parts = new List<string>();
            foreach (Vector3 v in vertices)
                parts.Add(v.x + "," + v.y);
            return string.Join(" ", parts.ToArray());
        }

        public static string Numbers(int[] values)
        {
            return string.Join(" ", Array.ConvertAll(values, v => v.ToString()));
        }

        public static string Thrown(Action action)
        {
            try
            {
                action();
            }
            catch (Exception e)
            {
                return e.GetType().Name;
            }
            return "nothing";
        }
    }

    public static class GraphicCases
    {
        public static string MarksDirtyOnlyWhatAChangeTouches()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                Canvas canvas = scene.MakeCanvas("Canvas", RenderMode.WorldSpace, new Vector2(100, 100));
                PlainGraphic graphic = UIScene.Graphic<PlainGraphic>(scene, "Graphic", canvas.transform, new Vector2(10, 20));
                c.True(graphic.GeometryDirty && graphic.MaterialDirty, "a new graphic is dirty");
                UIScene.Settle();
                c.True(!graphic.GeometryDirty && !graphic.MaterialDirty, "the update regenerates it");
                c.True(graphic.GetCanvas() == canvas, "it found its canvas");
                c.True(CanvasGraphicRegistry.GraphicsOf(canvas).Contains(graphic), "and joined its set");

                graphic.SetColor(Color.white);
                c.True(!graphic.GeometryDirty && !graphic.MaterialDirty, "an equal colour dirties nothing");
                graphic.SetColor(new Color(1, 1, 1, 0.5f));
                c.True(graphic.GeometryDirty && !graphic.MaterialDirty, "a changed colour dirties the geometry only");
                UIScene.Settle();

                c.True(graphic.GetMaterial() == Graphic.defaultGraphicMaterial && graphic.GetMaterial() != null, "no material is the default one");
                graphic.SetMaterial(null);
                c.True(!graphic.MaterialDirty, "setting the same material does nothing");
                Material own = new Material(Graphic.defaultGraphicMaterial);
                graphic.SetMaterial(own);
                c.True(graphic.MaterialDirty && !graphic.GeometryDirty && graphic.GetMaterial() == own, "a new material dirties the material only");
                UIScene.Settle();

                graphic.enabled = false;
                c.True(!CanvasGraphicRegistry.GraphicsOf(canvas).Contains(graphic), "a disabled graphic leaves the set");
                graphic.SetColor(Color.red);
                c.True(!graphic.GeometryDirty, "a disabled graphic ignores marks");
                graphic.enabled = true;
                c.True(graphic.GeometryDirty && graphic.MaterialDirty, "enabling marks everything");
                UIScene.Settle();

                graphic.canvasRenderer.cull = true;
                graphic.SetColor(Color.blue);
                UIScene.Settle();
                c.True(graphic.GeometryDirty, "a culled graphic keeps its dirty flag through the update");
                graphic.canvasRenderer.cull = false;
                graphic.SetColor(Color.green);
                UIScene.Settle();
                c.True(!graphic.GeometryDirty, "and is regenerated by the next update that finds it drawn");

                int layout = 0, geometry = 0, material = 0;
                OrlenAction onLayout = () => layout++;
                graphic.AddLayoutDirtyListener(onLayout);
                graphic.AddGeometryDirtyListener(() => geometry++);
                graphic.AddMaterialDirtyListener(() => material++);
                graphic.MarkAllDirty();
                graphic.RemoveLayoutDirtyListener(onLayout);
                graphic.MarkLayoutDirty();
                c.True(layout == 1 && geometry == 1 && material == 1, "each mark tells its listeners; a removed one is not told");
                UIScene.Settle();
                Object.DestroyImmediate(own);
            }
            return c.Report();
        }

        public static string TheGeometryFollowsTheRectangle()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                Canvas canvas = scene.MakeCanvas("Canvas", RenderMode.WorldSpace, new Vector2(100, 100));
                PlainGraphic graphic = UIScene.Graphic<PlainGraphic>(scene, "Graphic", canvas.transform, new Vector2(10, 20));
                UIScene.Settle();
                Mesh mesh = Graphic.workerMesh;
                c.Same((int)HideFlags.HideAndDontSave, (int)mesh.hideFlags, "the scratch mesh is hidden and never saved");
                c.Same("-5,-10 -5,10 5,10 5,-10", UIScene.Positions(mesh), "a quad over the rectangle");
                c.Same("0 1 2 2 3 0", UIScene.Numbers(mesh.triangles), "two triangles");
                Vector2[] uv = mesh.uv;
                c.True(uv.Length == 4 && uv[1] == new Vector2(0, 1) && uv[3] == new Vector2(1, 0), "corner texture coordinates");
                c.Same(255, (int)mesh.colors32[0].a, "the colour");

                graphic.rectTransform.sizeDelta = new Vector2(0, 20);
                graphic.MarkGeometryDirty();
                UIScene.Settle();
                c.Same("0,-10 0,10 0,10 0,-10", UIScene.Positions(Graphic.workerMesh), "width 0: a quad with no area");
                graphic.rectTransform.sizeDelta = new Vector2(-2, 20);
                graphic.MarkGeometryDirty();
                UIScene.Settle();
                c.Same(0, Graphic.workerMesh.vertices.Length, "a negative width: an empty mesh");
            }
            return c.Report();
        }

        public static string FadesChangeOnlyTheRenderersColour()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                Canvas canvas = scene.MakeCanvas("Canvas", RenderMode.WorldSpace, new Vector2(100, 100));
                PlainGraphic graphic = UIScene.Graphic<PlainGraphic>(scene, "Graphic", canvas.transform, new Vector2(10, 20));
                UIScene.Settle();
                CanvasRenderer renderer = graphic.canvasRenderer;
                renderer.SetColor(new Color(1, 0.5f, 0.25f, 1));
                Frames.WarmClock();
                graphic.FadeColorTo(Color.black, 1, false, false, false);
                Frames.Next(0.1f);
                TestInput.RunCoroutines();
                c.True(renderer.GetColor().Equals(new Color(1, 0.5f, 0.25f, 1)), "neither channel group asked: nothing starts");

                Frames.Next(0.25f);
                graphic.FadeAlphaTo(0, 1, false);
                Frames.Next(0.25f);
                TestInput.RunCoroutines();
                Color fading = renderer.GetColor();
                c.True(fading.r == 1 && fading.g == 0.5f && fading.b == 0.25f, "an alpha fade keeps red, green and blue");
                c.Near(0.5f, fading.a, 0.001f, "half way after half the duration");
                c.True(!graphic.GeometryDirty && !graphic.MaterialDirty, "a fade rebuilds nothing");

                graphic.gameObject.SetActive(false);
                graphic.FadeColorTo(new Color(0, 0, 1, 1), 1, false, true);
                c.True(renderer.GetColor().Equals(new Color(0, 0, 1, 1)), "an inactive graphic takes the target at once");
            }
            return c.Report();
        }

        public static string RaycastsNeedEveryFilterAboveToAccept()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                Canvas canvas = scene.MakeCanvas("Canvas", RenderMode.ScreenSpaceOverlay, new Vector2(200, 100));
                RaycastFilterStub top = canvas.gameObject.AddComponent<RaycastFilterStub>();
                RectTransform outer = scene.MakeRect("Outer", canvas.transform, new Vector2(100, 100));
                CanvasGroup outerGroup = outer.gameObject.AddComponent<CanvasGroup>();
                RectTransform inner = scene.MakeRect("Inner", outer, new Vector2(100, 100));
                CanvasGroup innerGroup = inner.gameObject.AddComponent<CanvasGroup>();
                PlainGraphic graphic = UIScene.Graphic<PlainGraphic>(scene, "Graphic", inner, new Vector2(10, 10));
                Vector2 point = new Vector2(100, 50);

                c.True(graphic.AcceptsRaycast(point, null) && top.asked == 1, "all accept; the filter on the canvas was asked");
                outerGroup.blocksRaycasts = false;
                c.True(!graphic.AcceptsRaycast(point, null), "a group above that lets raycasts through refuses");
                innerGroup.ignoreParentGroups = true;
                top.asked = 0;
                c.True(graphic.AcceptsRaycast(point, null), "a lower group ignoring its parents: the upper group is not asked");
                c.Same(1, top.asked, "a filter that is no group still is");
                top.accepts = false;
                c.True(!graphic.AcceptsRaycast(point, null), "and can refuse");
                graphic.enabled = false;
                top.asked = 0;
                c.True(!graphic.AcceptsRaycast(point, null) && top.asked == 0, "a disabled graphic refuses without asking");
            }
            return c.Report();
        }

        public static string GraphicsKeepTheirCanvasAndItsSet()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                Canvas canvas = scene.MakeCanvas("Canvas", RenderMode.WorldSpace, new Vector2(100, 100));
                Canvas never = scene.MakeCanvas("Never", RenderMode.WorldSpace, new Vector2(100, 100));
                c.Same(0, CanvasGraphicRegistry.GraphicsOf(never).Count, "a canvas that never had a graphic");
                PlainGraphic graphic = UIScene.Graphic<PlainGraphic>(scene, "Graphic", canvas.transform, new Vector2(10, 10));
                graphic.transform.SetParent(null, false);
                c.True(graphic.GetCanvas() == canvas, "out from under every canvas it keeps the old one");
                graphic.enabled = false;
                c.Same(0, CanvasGraphicRegistry.GraphicsOf(canvas).Count, "a disabled graphic leaves its set");
                c.True(CanvasGraphicRegistry.GraphicsOf(canvas) != CanvasGraphicRegistry.GraphicsOf(never), "which stays, empty");
                CanvasGraphicRegistry.AddGraphic(null, graphic);
                CanvasGraphicRegistry.RemoveGraphic(null, graphic);
                c.Same(0, CanvasGraphicRegistry.GraphicsOf(null).Count, "no canvas: no set");
            }
            return c.Report();
        }

        // Canvases made with a graphic and destroyed, again and again: once a new canvas has a set, the
        // registry keeps none for any of them (nor for those of the cases before), whether the
        // graphic left before its canvas went or went with it.
        public static string DestroyedCanvasesLeaveTheRegistry()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                for (int i = 0; i < 10; ++i)
                {
                    Canvas canvas = scene.MakeCanvas("Canvas " + i, RenderMode.WorldSpace, new Vector2(100, 100));
                    PlainGraphic graphic = UIScene.Graphic<PlainGraphic>(scene, "Graphic", canvas.transform, new Vector2(10, 10));
                    UIScene.Settle();
                    if (i % 2 == 0)
                        graphic.enabled = false;
                    Object.DestroyImmediate(canvas.gameObject);
                }
                Canvas live = scene.MakeCanvas("Live", RenderMode.WorldSpace, new Vector2(100, 100));
                PlainGraphic kept = UIScene.Graphic<PlainGraphic>(scene, "Kept", live.transform, new Vector2(10, 10));
                UIScene.Settle();
                c.Same(1, CanvasGraphicRegistry.canvasCount, "only the live canvas keeps a set");
                c.True(CanvasGraphicRegistry.GraphicsOf(live).Contains(kept), "with its graphic");
            }
            return c.Report();
        }

        // A chain of rects below a canvas with a graphic on each and a canvas nested at the tenth
        // level and halfway down, then its top moved below another canvas: each graphic draws on,
        // and is listed by, its nearest canvas. The caller counts the searches the chain cost.
        static string GraphicChain(int levels)
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                Canvas top = scene.MakeCanvas("Top", RenderMode.WorldSpace, new Vector2(100, 100));
                Canvas other = scene.MakeCanvas("Other", RenderMode.WorldSpace, new Vector2(100, 100));
                PlainGraphic[] graphics = new PlainGraphic[levels];
                Canvas[] nested = new Canvas[levels];
                Canvas nearest = top;
                Transform parent = top.transform;
                for (int level = 0; level < levels; level++)
                {
                    RectTransform rect = scene.MakeRect("Level" + level, parent, new Vector2(10, 10));
                    if (level == 9 || level == levels / 2)
                        nearest = rect.gameObject.AddComponent<Canvas>();
                    nested[level] = nearest;
                    graphics[level] = rect.gameObject.AddComponent<PlainGraphic>();
                    parent = rect;
                }
                int wrong = 0;
                for (int level = 0; level < levels; level++)
                {
                    if (graphics[level].GetCanvas() != nested[level] || !CanvasGraphicRegistry.GraphicsOf(nested[level]).Contains(graphics[level]))
                        wrong++;
                }
                c.Same(0, wrong, levels + " levels: graphics not on their nearest canvas");

                graphics[0].transform.SetParent(other.transform, false);
                wrong = 0;
                for (int level = 0; level < levels; level++)
                {
                    Canvas expected = level < 9 ? other : nested[level];
                    if (graphics[level].GetCanvas() != expected || !CanvasGraphicRegistry.GraphicsOf(expected).Contains(graphics[level]))
                        wrong++;
                }
                c.Same(0, wrong, levels + " levels, moved: graphics not on their nearest canvas");
                c.Same(0, CanvasGraphicRegistry.GraphicsOf(top).Count, levels + " levels, moved: graphics left on the old canvas");
            }
            return c.Report();
        }

        public static string AChainOf200GraphicsFindsItsCanvases() { return GraphicChain(200); }

        public static string AChainOf400GraphicsFindsItsCanvases() { return GraphicChain(400); }
    }

    public static class VertexCases
    {
        static UIVertex Vertex(float x)
        {
            return new UIVertex { position = new Vector3(x, 0, 0), color = new Color32(1, 2, 3, 4), uv0 = new Vector2(x, 1), tangent = new Vector4(0, 1, 0, 1) };
        }

        public static string TheBuilderKeepsStreamsInStepAndWritesMeshes()
        {
            Checks c = new Checks();
            UIVertex blank = new UIVertex();
            c.True(blank.position == Vector3.zero && blank.normal == Vector3.zero && blank.color.a == 0 && blank.tangent == Vector4.zero, "a new record is zero");
            c.Same(60, System.Runtime.InteropServices.Marshal.SizeOf(typeof(UIVertex)), "a record is 60 bytes");
            foreach (var field in new[] { Tuple.Create("position", 0), Tuple.Create("normal", 12), Tuple.Create("color", 24),
                                          Tuple.Create("uv0", 28), Tuple.Create("uv1", 36), Tuple.Create("tangent", 44) })
                c.Same(field.Item2, (int)System.Runtime.InteropServices.Marshal.OffsetOf(typeof(UIVertex), field.Item1), field.Item1 + " offset");

            using (VertexHelper vh = new VertexHelper())
            {
                vh.AddVertex(new Vector3(1, 2, 3), new Color32(9, 9, 9, 9), new Vector2(0.5f, 0.5f));
                UIVertex read = new UIVertex();
                vh.ReadVertex(ref read, 0);
                c.True(read.normal == new Vector3(0, 0, -1) && read.tangent == new Vector4(1, 0, 0, -1) && read.uv1 == Vector2.zero,
                       "the short form's defaults");
                for (int i = 1; i < 8; i++)
                    vh.AddVertex(Vertex(i));
                vh.AddQuad(new[] { Vertex(10), Vertex(11), Vertex(12), Vertex(13) });
                Mesh mesh = new Mesh();
                vh.WriteToMesh(mesh);
                c.Same("8 9 10 10 11 8", UIScene.Numbers(mesh.triangles), "a quad onto 8 vertices");
                c.Same(12, mesh.vertices.Length, "all vertices written");
                c.Same("ArgumentOutOfRangeException", UIScene.Thrown(() => vh.ReadVertex(ref read, 12)), "a vertex beyond the streams");

                List<UIVertex> stream = new List<UIVertex>();
                vh.GetTriangleStream(stream);
                c.Same(6, stream.Count, "one record per index");
                c.True(stream[3].position.x == 12 && stream[5].position.x == 10, "in index order");
                vh.Clear();
                vh.AddTriangleStream(new List<UIVertex>());
                c.True(vh.GetVertexCount() == 0 && vh.GetIndexCount() == 0, "an empty triangle stream leaves everything empty");

                for (int i = 0; i < 64999; i++)
                    vh.AddVertex(Vector3.zero, new Color32(), Vector2.zero);
                vh.WriteToMesh(mesh);
                c.Same(64999, mesh.vertices.Length, "64999 vertices fit");
                vh.AddVertex(Vector3.zero, new Color32(), Vector2.zero);
                c.Same("ArgumentException", UIScene.Thrown(() => vh.WriteToMesh(mesh)), "65000 do not");
                c.Same(0, mesh.vertices.Length, "and the mesh is left empty");
                Object.DestroyImmediate(mesh);
            }
            VertexHelper released = new VertexHelper();
            released.ReleaseStreams();
            c.Same("NullReferenceException", UIScene.Thrown(() => released.GetVertexCount()), "a released builder is not to be used");
            return c.Report();
        }

        // Logs the argument error once, for the graphic over the vertex limit.
        public static string EffectsCopyTheGeometryAndARefusedMeshStopsNoOtherGraphic()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                Canvas canvas = scene.MakeCanvas("Canvas", RenderMode.WorldSpace, new Vector2(100, 100));
                PlainGraphic graphic = UIScene.Graphic<PlainGraphic>(scene, "Graphic", canvas.transform, new Vector2(10, 10));
                graphic.SetColor(new Color32(255, 255, 255, 128));
                Shadow shadow = graphic.gameObject.AddComponent<Shadow>();
                shadow.effectColor = new Color32(0, 0, 0, 128);
                shadow.effectDistance = new Vector2(700, -800);
                c.True(shadow.effectDistance == new Vector2(600, -600), "the offset is kept within 600");
                shadow.effectDistance = new Vector2(2, -3);
                UIScene.Settle();
                Mesh mesh = Graphic.workerMesh;
                Color32[] colours = mesh.colors32;
                Vector3[] positions = mesh.vertices;
                c.Same(12, positions.Length, "six shadow vertices, then the six source ones");
                c.True(positions[0].x == positions[6].x + 2 && positions[0].y == positions[6].y - 3, "the shadow is offset");
                c.True(colours[0].a == 64 && colours[6].a == 128, "its alpha times the graphic's");
                shadow.useGraphicAlpha = false;
                UIScene.Settle();
                c.Same(128, (int)Graphic.workerMesh.colors32[0].a, "without multiplying, the shadow's own alpha");

                shadow.enabled = false;
                UIScene.Settle();
                c.Same(4, Graphic.workerMesh.vertices.Length, "a disabled shadow changes nothing");
                Object.DestroyImmediate(shadow);
                Outline outline = graphic.gameObject.AddComponent<Outline>();
                UIScene.Settle();
                positions = Graphic.workerMesh.vertices;
                c.Same(30, positions.Length, "four copies and the source");
                c.True(positions[0].x == positions[24].x + 1 && positions[6].y == positions[24].y + 1 && positions[12].x == positions[24].x - 1
                       && positions[18].y == positions[24].y + 1 && positions[18].x == positions[24].x - 1, "one copy each way");
                Object.DestroyImmediate(outline);

                PositionAsUV1 toUv = graphic.gameObject.AddComponent<PositionAsUV1>();
                toUv.enabled = false;
                graphic.MarkGeometryDirty();
                UIScene.Settle();
                Vector2[] uv1 = Graphic.workerMesh.uv2;
                c.True(uv1.Length == 4 && uv1[0] == new Vector2(-5, -5) && uv1[2] == new Vector2(5, 5), "positions become the second coordinates, enabled or not");

                TooManyVertices heavy = UIScene.Graphic<TooManyVertices>(scene, "Heavy", canvas.transform, new Vector2(10, 10));
                PlainGraphic light = UIScene.Graphic<PlainGraphic>(scene, "Light", canvas.transform, new Vector2(4, 4));
                UIScene.Settle();
                c.True(heavy.GeometryDirty, "the refused graphic stays dirty");
                c.True(!light.GeometryDirty, "the next graphic was still rebuilt");
                Object.DestroyImmediate(heavy.gameObject);
            }
            return c.Report();
        }
    }

    public class TooManyVertices : Graphic
    {
        protected override void OnPopulateMesh(VertexHelper vh)
        {
            vh.Clear();
            for (int i = 0; i < VertexHelper.kMaxVertexCount; i++)
                vh.AddVertex(Vector3.zero, new Color32(), Vector2.zero);
        }
    }

    public static class RawImageCases
    {
        public static string TheRawImageShowsItsTexturePart()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                Canvas canvas = scene.MakeCanvas("Canvas", RenderMode.WorldSpace, new Vector2(100, 100));
                RawImage image = UIScene.Graphic<RawImage>(scene, "Raw", canvas.transform, new Vector2(20, 10));
                c.True(image.GetMainTexture() == Texture2D.whiteTexture, "no texture: the white one");
                Texture2D texture = new Texture2D(256, 128);
                UIScene.Settle();
                image.texture = texture;
                c.True(image.GeometryDirty && image.MaterialDirty, "a new texture: geometry and material");
                UIScene.Settle();
                image.texture = texture;
                c.True(!image.GeometryDirty && !image.MaterialDirty, "the same texture: nothing");

                image.uvRect = new Rect(0.5f, 0, 0.5f, 1);
                c.True(image.GeometryDirty && !image.MaterialDirty, "a new rectangle: geometry only");
                UIScene.Settle();
                Vector2[] uv = Graphic.workerMesh.uv;
                c.True(uv[0] == new Vector2(0.5f, 0) && uv[1] == new Vector2(0.5f, 1) && uv[2] == new Vector2(1, 1) && uv[3] == new Vector2(1, 0),
                       "the right half fills the rectangle");
                image.uvRect = new Rect(0.5f, 0, 0.5f, 1);
                c.True(!image.GeometryDirty, "an equal rectangle: nothing");

                image.uvRect = new Rect(0, 0, 0.5f, 0.5f);
                image.rectTransform.anchorMin = new Vector2(0.25f, 0.25f);
                image.rectTransform.anchorMax = new Vector2(0.75f, 0.75f);
                image.ResizeToNative();
                c.True(image.rectTransform.sizeDelta == new Vector2(128, 64), "the pixel size of the part shown");
                c.True(image.rectTransform.anchorMax == image.rectTransform.anchorMin, "whatever the parent's size");

                Material withTexture = UIScene.StencilMaterial();
                Texture2D materialTexture = new Texture2D(4, 4);
                withTexture.mainTexture = materialTexture;
                image.texture = null;
                image.material = withTexture;
                c.True(image.GetMainTexture() == materialTexture, "no texture of its own: the material's");
                Object.DestroyImmediate(texture);
                Object.DestroyImmediate(materialTexture);
                c.True(image.GetMainTexture() == Texture2D.whiteTexture, "a destroyed one counts as none");
                Object.DestroyImmediate(withTexture);
            }
            return c.Report();
        }
    }
}
