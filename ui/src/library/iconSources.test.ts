import { expect, test, vi } from "vitest";
import type { Product } from "../native/types.ts";
import { nextIconSrc, productIconSrc } from "./iconSources.ts";

vi.stubGlobal("window", { orlintHost: { assetUrl: (path: string) => `asset:${path}` } });

const iconPath = "product-icons/x.png";
const iconUrl = "https://example.com/x.png";

test.for<[Partial<Product>, dataRoot: string | null, tried: string[]]>([
  [{ id: "x" }, "C:\\data", ["/orlint.png"]],
  [{ id: "x", iconPath }, "C:\\data\\", ["asset:C:\\data\\product-icons\\x.png", "/orlint.png"]],
  [{ id: "x", iconPath, iconUrl }, null, [iconUrl, "/orlint.png"]],
  [
    { id: "ferrymoth", iconPath, iconUrl },
    "D:",
    ["asset:D:\\product-icons\\x.png", iconUrl, "/products/ferrymoth.png", "/orlint.png"],
  ],
])("when no image of %j loads, each is tried once", ([fields, dataRoot, expected]) => {
  const product = fields as Product;
  const tried: string[] = [];
  let src: string | null = productIconSrc(product, dataRoot);
  for (; src && tried.length < 10; src = nextIconSrc(product, dataRoot, src)) tried.push(src);
  expect(tried).toEqual(expected);
});

test("a new icon revision renews the local file's address, and the chain still moves on", () => {
  const product = { id: "ferrymoth", iconPath } as Product;
  const first = productIconSrc(product, "D:", 3);
  expect(first).toBe("asset:D:\\product-icons\\x.png?revision=3");
  expect(first).not.toBe(productIconSrc(product, "D:", 4));
  expect(nextIconSrc(product, "D:", first, 3)).toBe("/products/ferrymoth.png");
});
